/*
 * Answers a request path from the packaged asset table: an exact path lookup, then brotli decoding
 * of that entry. No matching entry gives 404, and a decoding failure gives 500 with the decoder's
 * message as the body.
 */
#include "assets/asset_server.h"

#include <algorithm>

#include "assets/brotli_decode.h"
#include "assets/content_type.h"

namespace gearloom {
namespace {

AssetResponse textResponse(int status, std::string_view text) {
  return {status, "text/plain", std::vector<std::uint8_t>(text.begin(), text.end())};
}

}  // namespace

const PackagedAsset* findAsset(AssetTable assets, std::string_view path) {
  // Linear scan with exact, case-sensitive comparison; when two entries share a path, the first
  // one wins.
  const auto found = std::ranges::find(assets, path, &PackagedAsset::path);
  return found == assets.end() ? nullptr : &*found;
}

AssetResponse respondWithAsset(AssetTable assets, std::string_view path) {
  const PackagedAsset* asset = findAsset(assets, path);
  if (!asset) return textResponse(404, "not found");
  auto bytes = brotliDecompress(asset->content);
  if (!bytes) return textResponse(500, bytes.error());
  return {200, contentTypeFor(path), std::move(bytes).value()};
}

}  // namespace gearloom
