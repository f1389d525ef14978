// A request path of the internal origin, resolved as the scheme handler resolves it: a raw command
// below /__ipc/, else a packaged file by exact path, decompressed for the request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "assets/asset_server.h"
#include "assets/packaged_asset.h"
#include "bridge/origin_policy.h"
#include "bridge/raw_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gearloom;
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (path.starts_with(kRawCommandPath)) {
    Headers headers{{"origin", std::string(kInternalOrigin)}};
    const auto prepared =
        prepareRawCommand("POST", path.substr(kRawCommandPath.size()), std::move(headers));
    if (!std::holds_alternative<RawCommand>(prepared)) std::abort();
    return 0;
  }
  const AssetResponse asset = respondWithAsset(EmbeddedAssets, path);
  const bool packaged = findAsset(EmbeddedAssets, path) != nullptr;
  if (asset.status != (packaged ? 200 : 404)) std::abort();
  return 0;
}
