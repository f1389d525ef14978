#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/packaged_asset.h"

namespace gearloom {

// What the internal origin answers for one request path.
struct AssetResponse {
  int status;
  std::string_view contentType;
  std::vector<std::uint8_t> body;
};

// Looks the path up by exact match and decompresses the entry for this request only.
const PackagedAsset* findAsset(AssetTable assets, std::string_view path);
AssetResponse respondWithAsset(AssetTable assets, std::string_view path);

}  // namespace gearloom
