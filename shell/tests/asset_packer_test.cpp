#include "asset_packer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "assets/brotli_decode.h"
#include "test_support.h"

namespace gearloom {
namespace {

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(AssetPackerTest, PacksEveryFileAsOneBrotliStreamUnderItsRequestPath) {
  testing::TemporaryFolder folder;
  const std::map<std::string, std::vector<std::uint8_t>> files = {
      {"/assets/index-AbCd1234.js", testing::randomBytes(200 * 1024, 3)},
      {"/empty.txt", {}},
      {"/index.html", testing::bytesOf("<!doctype html>")},
  };
  for (const auto& [path, bytes] : files) writeFile(folder.path() / path.substr(1), bytes);

  const auto packed = packer::packFolder(folder.path());

  ASSERT_EQ(packed.size(), files.size());
  auto expected = files.begin();
  for (const auto& file : packed) {
    EXPECT_EQ(file.path, expected->first);
    const auto content = brotliDecompress(file.brotli);
    ASSERT_TRUE(content.ok()) << content.error();
    EXPECT_EQ(*content, expected->second) << file.path;
    ++expected;
  }
  const std::string source = packer::renderAssetTable(packed);
  for (const auto& [path, bytes] : files)
    EXPECT_NE(source.find("{\"" + path + "\", kAsset"), std::string::npos);
}

}  // namespace
}  // namespace gearloom
