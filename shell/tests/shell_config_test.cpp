/*
 * Tests buildShellConfig, which derives the product's settings, its single main window and the
 * window icon from a list of packaged assets. It fails when the entry document is missing.
 */
#include "config/shell_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace gearloom {
namespace {

TEST(ShellConfigTest, DescribesTheProductAndItsMainWindow) {
  const auto config = buildShellConfig(EmbeddedAssets);
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->productName, "Gearloom");
  EXPECT_EQ(config->version, "0.3.0");
  EXPECT_EQ(config->identifier, "com.gearloom.windows");
  // The same data pointer shows the config refers to the embedded assets rather than copying them.
  EXPECT_EQ(config->assets.data(), EmbeddedAssets.data());

  ASSERT_EQ(config->windows.size(), 1u);
  const WindowSettings& main = config->windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Gearloom");
  EXPECT_EQ(main.url, "gearloom://localhost/index.html");
  EXPECT_EQ(main.width, 1100);
  EXPECT_EQ(main.height, 850);
  EXPECT_EQ(main.minWidth, 900);
  EXPECT_EQ(main.minHeight, 700);
  EXPECT_TRUE(main.centered);
  EXPECT_TRUE(main.resizable);
}

TEST(ShellConfigTest, TheWindowIconIsTheProductIconFileByteForByte) {
  std::ifstream file(std::filesystem::path(GEARLOOM_ICONS_DIR) / "window-16.rgba",
                     std::ios::binary);
  ASSERT_TRUE(file);
  const std::vector<std::uint8_t> expected((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
  const WindowIcon icon = buildShellConfig(EmbeddedAssets).value().windowIcon;
  // Compared against the same file the icon file tests check.
  EXPECT_EQ(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()), expected);
}

TEST(ShellConfigTest, FailsWithoutTheEntryDocument) {
  // A hashed script asset alone, without /index.html, must fail with an error naming the missing
  // path.
  const std::vector<PackagedAsset> withoutIndex = {{"/assets/index-AbCd1234.js", {}}};
  const auto config = buildShellConfig(withoutIndex);
  ASSERT_FALSE(config.ok());
  EXPECT_NE(config.error().find("/index.html"), std::string::npos);
}

}  // namespace
}  // namespace gearloom
