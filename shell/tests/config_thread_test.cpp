#include "config/config_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "config/shell_config.h"

namespace gearloom {
namespace {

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

}  // namespace
}  // namespace gearloom
