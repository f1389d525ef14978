/*
 * Tests the Win32 host services: the message-loop timer, the default-handler URL opener on its own
 * and behind the shared shell command, the credential store, and the WebView2 runtime locator. The
 * timer test drives the thread's queue by hand with pumpMessagesUntil, because its calls only fire
 * while messages are dispatched. The opener, shell and credential-store tests check their
 * callbacks right after each call, so those callbacks must run before the call returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop_shell.h"
#include "host/win32/credential_store.h"
#include "host/win32/runtime_locator.h"
#include "host/win32/win32_desktop_services.h"
#include "host/win32/win32_timer.h"
#include "services/url_opener.h"
#include "test_support.h"

namespace gearloom {
namespace {

// Runs the thread's messages until `done` holds or `most` has passed; whether it holds.
bool pumpMessagesUntil(const std::function<bool()>& done, DWORD most = 2000) {
  // DWORD subtraction stays correct when GetTickCount wraps past its maximum.
  const DWORD start = GetTickCount();
  MSG message;
  while (!done() && GetTickCount() - start < most) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    } else {
      // Sleeping when the queue is empty keeps the wait from spinning the CPU.
      Sleep(5);
    }
  }
  // Checking again means a condition met on the last pass still counts as success.
  return done();
}

TEST(Win32TimerTest, RunsACallOnceFromTheMessageLoopAndNeverOneDroppedBefore) {
  using std::chrono::milliseconds;
  Win32Timer timer;
  int kept = 0;
  int dropped = 0;
  int dropsItself = 0;
  const auto keptCall = timer.after(milliseconds(30), [&kept] { ++kept; });
  // The handle is reset as soon as it is made, so this call must never run.
  timer.after(milliseconds(10), [&dropped] { ++dropped; }).reset();
  std::unique_ptr<PendingCall> selfDropping;
  // The callback drops its own handle while running; it must still finish and run just once.
  selfDropping = timer.after(milliseconds(10), [&] {
    selfDropping.reset();
    ++dropsItself;
  });
  ASSERT_TRUE(pumpMessagesUntil([&] { return kept > 0 && dropsItself > 0; }));
  // A further 200 ms with a never-true condition gives any repeated firing time to show up in the
  // counts.
  pumpMessagesUntil([] { return false; }, 200);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropsItself, 1);
  EXPECT_EQ(dropped, 0);
}

TEST(Win32OpenerTest, OnlyWebAndMailAddressesReachTheShell) {
  const OwnerWindow noWindow;
  Win32DefaultHandler handler{noWindow};
  // The refused list includes uppercase FILE and HTTP, so scheme matching is expected to be
  // case-sensitive.
  for (const char* refused :
       {"file:///C:/Windows/notepad.exe", "FILE:///C:/Windows/notepad.exe",
        "C:\\Windows\\notepad.exe", "ms-settings:privacy", "ftp://example.com/x", "HTTP://x"}) {
    const Status opened = handler.open(refused);
    ASSERT_FALSE(opened) << refused;
    EXPECT_NE(opened.error().find(refused), std::string::npos) << opened.error();
  }
}

TEST(Win32OpenerTest, TheSharedServiceRefusesAFileAddressBeforeTheHostSeesIt) {
  const OwnerWindow noWindow;
  Win32DefaultHandler handler{noWindow};
  DesktopShell shell{std::string(testing::kToken)};
  registerUrlOpener(shell, handler);

  // The answer is asserted straight after shell.answer, so the reply must arrive synchronously.
  std::optional<CommandResult> answer;
  shell.answer(
      testing::mainWindowCaller(),
      CommandCall{.name = "opener.open_url", .args = {{"url", "file:///C:/Windows/win.ini"}}},
      [&answer](CommandResult result) { answer.emplace(std::move(result)); });
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->ok());
  EXPECT_NE(answer->error().find("not allowed by the opener's scope"), std::string::npos)
      << answer->error();
}

TEST(CredentialStoreTest, StoresLooksUpAndClearsTheToken) {
  CredentialStore store(L"com.gearloom.windows/test-token");
  std::optional<Status> cleared;
  // Clearing first removes any token left by an earlier run, and clearing an empty entry must
  // succeed.
  store.clear([&](Status status) { cleared = status; });
  ASSERT_TRUE(cleared && cleared->ok()) << "clearing nothing succeeds";

  std::optional<SecretStore::StoreOutcome> stored;
  // The token includes non-ASCII text, so the round trip also checks that UTF-8 survives.
  store.store("eyJ0b2tlbiI6IuS4reaWhyJ9.签名",
              [&](SecretStore::StoreOutcome outcome) { stored = outcome; });
  ASSERT_EQ(stored, SecretStore::StoreOutcome::Stored);

  std::optional<Result<std::optional<std::string>>> found;
  store.lookup([&](Result<std::optional<std::string>> token) { found.emplace(std::move(token)); });
  ASSERT_TRUE(found && found->ok());
  EXPECT_EQ(found->value(), "eyJ0b2tlbiI6IuS4reaWhyJ9.签名");

  cleared.reset();
  store.clear([&](Status status) { cleared = status; });
  ASSERT_TRUE(cleared && cleared->ok());
  found.reset();
  store.lookup([&](Result<std::optional<std::string>> token) { found.emplace(std::move(token)); });
  ASSERT_TRUE(found && found->ok());
  // After clearing, lookup succeeds but holds no value, rather than failing.
  EXPECT_FALSE(found->value().has_value());
}

TEST(WebViewRuntimeTest, AMachineWithoutTheRuntimeIsToldSo) {
  // Wine has no WebView2 runtime; on a machine that has one this test does not apply.
  const auto runtime = loadInstalledRuntime();
  // The test skips here because it only checks the error case.
  if (runtime) GTEST_SKIP() << "a WebView2 runtime is installed here";
  EXPECT_NE(runtime.error().find("WebView2"), std::string::npos) << runtime.error();
}

}  // namespace
}  // namespace gearloom
