#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gearloom {

// One file of the interface's build output, packed into the executable.
struct PackagedAsset {
  std::string_view path;                  // relative to the build output folder, with a leading "/"
  std::span<const std::uint8_t> content;  // the file as one brotli stream
};

using AssetTable = std::span<const PackagedAsset>;

// Generated at build time from the interface's build output (see shell/tools/pack_assets.cpp).
extern const AssetTable EmbeddedAssets;

}  // namespace gearloom
