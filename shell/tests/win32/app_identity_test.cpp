#include "host/win32/app_identity.h"

#include <gtest/gtest.h>
#include <shobjidl.h>

#include <string>

#include "assets/packaged_asset.h"
#include "config/shell_config.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

TEST(AppIdentityTest, TheProcessTakesTheIdentifierOfTheConfiguration) {
  const ShellConfig config = buildShellConfig(EmbeddedAssets).value();
  ASSERT_TRUE(claimApplicationIdentity(config.identifier));

  PWSTR claimed = nullptr;
  const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&claimed);
  if (read == E_NOTIMPL) {
    // Wine keeps no AppUserModelID; scripts/windows/installer-checks.sh sees the executable's call.
    GTEST_SKIP() << "this system cannot read the AppUserModelID back";
  }
  ASSERT_EQ(read, S_OK);
  const std::string identity = narrow(claimed);
  CoTaskMemFree(claimed);
  EXPECT_EQ(identity, "com.gearloom.windows");
}

}  // namespace
}  // namespace gearloom
