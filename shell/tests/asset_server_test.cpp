#include "assets/asset_server.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "assets/content_type.h"
#include "test_support.h"

namespace gearloom {
namespace {

using testing::brotli;
using testing::bytesOf;

class AssetServerTest : public ::testing::Test {
 protected:
  const std::vector<std::uint8_t> page = bytesOf("<!doctype html><div id=\"root\"></div>");
  const std::vector<std::uint8_t> script = testing::randomBytes(300 * 1024, 7);
  const std::vector<std::uint8_t> pageStream = brotli(page);
  const std::vector<std::uint8_t> scriptStream = brotli(script);
  const std::vector<std::uint8_t> corruptStream = {0x1b, 0xff, 0x00, 0x12, 0x34};
  const std::vector<PackagedAsset> table = {
      {"/index.html", pageStream},
      {"/assets/index-AbCd1234.js", scriptStream},
      {"/broken.css", corruptStream},
  };
};

TEST_F(AssetServerTest, AnswersAFileDecompressedWithTheTypeOfItsExtension) {
  const AssetResponse html = respondWithAsset(table, "/index.html");
  EXPECT_EQ(html.status, 200);
  EXPECT_EQ(html.contentType, "text/html");
  EXPECT_EQ(html.body, page);

  const AssetResponse js = respondWithAsset(table, "/assets/index-AbCd1234.js");
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(js.contentType, "text/javascript");
  EXPECT_EQ(js.body, script);
}

TEST_F(AssetServerTest, LooksPathsUpExactly) {
  for (const char* path : {"/", "index.html", "/index.htm", "/INDEX.html", "/index.html/",
                           "/assets/index-AbCd1234.js.map", "/__ipc/greet"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(findAsset(table, path), nullptr);
    EXPECT_EQ(respondWithAsset(table, path).status, 404);
  }
}

TEST_F(AssetServerTest, ACorruptEntryIsAServerError) {
  const AssetResponse broken = respondWithAsset(table, "/broken.css");
  EXPECT_EQ(broken.status, 500);
  EXPECT_EQ(broken.contentType, "text/plain");
}

TEST(ContentTypeTest, FollowsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-BcPGUax0.css", "text/css"},
      {"/assets/index-DoL1I-s1.js", "text/javascript"},
      {"/gearloom.svg", "image/svg+xml"},
      {"/icons/logo.PNG", "image/png"},
      {"/data.json", "application/json"},
      {"/font.woff2", "font/woff2"},
      {"/LICENSE", "application/octet-stream"},
      {"/v1.2/readme", "application/octet-stream"},
      {"/archive.unknown", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeFor(path), type) << path;
}

std::string decoded(std::string_view path) {
  const AssetResponse response = respondWithAsset(EmbeddedAssets, path);
  EXPECT_EQ(response.status, 200) << path;
  return {response.body.begin(), response.body.end()};
}

// The table generated from the interface's build output has the entry document (its root already
// holding the login card), its first script, its module script, style sheet and page icon, all
// named by the document, and the chunks the module loads later.
TEST(EmbeddedAssetsTest, HoldsTheInterfaceBuildOutput) {
  const std::string index = decoded("/index.html");
  EXPECT_NE(index.find("lang=\"zh-CN\""), std::string::npos);
  EXPECT_NE(index.find("<div id=\"root\"><main"), std::string::npos);

  const std::regex first(R"(^/assets/boot-[A-Za-z0-9_-]{8}\.js$)");
  const std::regex script(R"(^/assets/index-[A-Za-z0-9_-]{8}\.js$)");
  const std::regex style(R"(^/assets/index-[A-Za-z0-9_-]{8}\.css$)");
  const std::regex icon(R"(^/[^/]+\.svg$)");
  int firsts = 0, scripts = 0, styles = 0, icons = 0;
  for (const PackagedAsset& asset : EmbeddedAssets) {
    const std::string path(asset.path);
    const bool named =
        index.find("." + path) != std::string::npos || index.find("\"" + path) != std::string::npos;
    const bool isFirst = std::regex_match(path, first);
    const bool isScript = std::regex_match(path, script);
    const bool isStyle = std::regex_match(path, style);
    const bool isIcon = std::regex_match(path, icon);
    firsts += isFirst;
    scripts += isScript;
    styles += isStyle;
    icons += isIcon;
    if (isFirst || isScript || isStyle || isIcon) {
      EXPECT_TRUE(named) << path;
    }
    EXPECT_EQ(respondWithAsset(EmbeddedAssets, path).status, 200) << path;
  }
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(scripts, 1);
  EXPECT_EQ(styles, 1);
  EXPECT_EQ(icons, 1);
}

}  // namespace
}  // namespace gearloom
