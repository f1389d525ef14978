#include "config/config_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "config/shell_config.h"

namespace gearloom {
namespace {

struct ThreadFacts {
  std::size_t stackSize = 0;
  std::string name;
  pthread_t thread{};
};

ThreadFacts currentThread() {
  ThreadFacts facts;
  facts.thread = pthread_self();
  pthread_attr_t attributes;
  pthread_getattr_np(facts.thread, &attributes);
  pthread_attr_getstacksize(&attributes, &facts.stackSize);
  pthread_attr_destroy(&attributes);
  char name[16] = {};
  pthread_getname_np(facts.thread, name, sizeof name);
  facts.name = name;
  return facts;
}

// New threads get a small stack by default here, so only an explicit size gives 8 MiB.
class SmallDefaultStack {
 public:
  SmallDefaultStack() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, 256 * 1024);
    pthread_setattr_default_np(&small);
    pthread_attr_destroy(&small);
  }
  ~SmallDefaultStack() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

 private:
  pthread_attr_t saved_;
};

TEST(ConfigThreadTest, BuildsTheConfigurationOnANamedThreadWithAn8MiBStack) {
  SmallDefaultStack smallDefault;
  ThreadFacts builder;
  const ShellConfig config = buildConfigOrExit(EmbeddedAssets, [&builder](AssetTable assets) {
    builder = currentThread();
    return buildShellConfig(assets);
  });

  EXPECT_EQ(CONFIG_THREAD_STACK, 8388608u);
  EXPECT_EQ(builder.stackSize, CONFIG_THREAD_STACK);
  EXPECT_EQ(builder.name, "config-builder");
  EXPECT_FALSE(pthread_equal(builder.thread, pthread_self()));
  EXPECT_EQ(config.productName, "Gearloom");
}

TEST(ConfigThreadDeathTest, AFailedBuildEndsTheProcessWithStatus101) {
  const ConfigBuilder failing = [](AssetTable) -> Result<ShellConfig> {
    return Failure{"no entry document"};
  };
  EXPECT_EXIT(buildConfigOrExit(EmbeddedAssets, failing), ::testing::ExitedWithCode(101),
              "generated application configuration failed during creation: no entry document");

  const ConfigBuilder throwing = [](AssetTable) -> Result<ShellConfig> {
    throw std::runtime_error("out of order");
  };
  EXPECT_EXIT(buildConfigOrExit(EmbeddedAssets, throwing), ::testing::ExitedWithCode(101),
              "generated application configuration failed during creation: out of order");
}

TEST(ShellConfigTest, DescribesTheProductAndItsMainWindow) {
  const auto config = buildShellConfig(EmbeddedAssets);
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->productName, "Gearloom");
  EXPECT_EQ(config->version, "0.3.0");
  EXPECT_EQ(config->identifier, "com.gearloom.windows");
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
  EXPECT_EQ(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()), expected);
}

TEST(ShellConfigTest, FailsWithoutTheEntryDocument) {
  const std::vector<PackagedAsset> withoutIndex = {{"/assets/index-AbCd1234.js", {}}};
  const auto config = buildShellConfig(withoutIndex);
  ASSERT_FALSE(config.ok());
  EXPECT_NE(config.error().find("/index.html"), std::string::npos);
}

}  // namespace
}  // namespace gearloom
