/*
 * Checks the scripts the registered shell injects into pages: exactly four, in a fixed order, with
 * the bridge script first.
 */
#include "page_scripts.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace gearloom {
namespace {

TEST(PageScriptsTest, TheBridgeComesFirstWithTheTokenThenTheMenuOpenerAndDialogScripts) {
  testing::RegisteredShell registered;
  const auto& scripts = registered.shell.pageScripts();
  ASSERT_EQ(scripts.size(), 4u);
  // The token must be substituted in as a single-quoted literal, and no placeholder may remain.
  EXPECT_NE(scripts[0].find("'" + std::string(testing::kToken) + "'"), std::string::npos);
  EXPECT_EQ(scripts[0].find(page_scripts::kBridgeTokenPlaceholder), std::string::npos);
  EXPECT_NE(scripts[0].find("__GEARLOOM__"), std::string::npos);
  EXPECT_EQ(scripts[1], page_scripts::kContextMenu);
  EXPECT_EQ(scripts[2], page_scripts::kLinkOpening);
  EXPECT_EQ(scripts[3], page_scripts::kAlert);
}

}  // namespace
}  // namespace gearloom
