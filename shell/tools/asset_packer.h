#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gearloom::packer {

struct PackedFile {
  std::string path;  // relative to the packed folder, with a leading "/"
  std::vector<std::uint8_t> brotli;
};

// Every regular file below `folder`, sorted by path, each compressed as one brotli stream.
std::vector<PackedFile> packFolder(const std::filesystem::path& folder);

// The C++ source that defines EmbeddedAssets over the packed files.
std::string renderAssetTable(const std::vector<PackedFile>& files);

}  // namespace gearloom::packer
