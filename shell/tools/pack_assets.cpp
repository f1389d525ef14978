// Build-time packer: turns the interface's build output folder into the EmbeddedAssets table.
// Usage: gearloom-pack <build output folder> <generated .cpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "asset_packer.h"

namespace {

// Rewrites the output only when it changes, so an unchanged interface compiles nothing again.
void writeIfChanged(const std::filesystem::path& file, const std::string& content) {
  {
    std::ifstream existing(file, std::ios::binary);
    if (existing && std::string(std::istreambuf_iterator<char>(existing), {}) == content) return;
  }
  const auto temporary = std::filesystem::path(file).concat(".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gearloom-pack <build output folder> <generated .cpp>\n";
    return 2;
  }
  try {
    const auto files = gearloom::packer::packFolder(argv[1]);
    if (files.empty()) {
      std::cerr << "gearloom-pack: " << argv[1] << " holds no files; build the interface first\n";
      return 1;
    }
    writeIfChanged(argv[2], gearloom::packer::renderAssetTable(files));
  } catch (const std::exception& error) {
    std::cerr << "gearloom-pack: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
