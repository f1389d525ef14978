#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "config/config_thread.h"
#include "config/shell_config.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

struct ThreadFacts {
  std::size_t stackReserve = 0;
  std::string name;
  DWORD id = 0;
};

ThreadFacts currentThread() {
  ThreadFacts facts;
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  facts.stackReserve = high - low;
  facts.id = GetCurrentThreadId();
  using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  const auto getDescription = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
  PWSTR description = nullptr;
  if (getDescription && SUCCEEDED(getDescription(GetCurrentThread(), &description))) {
    facts.name = narrow(description);
    LocalFree(description);
  }
  return facts;
}

TEST(ConfigThreadWin32Test, BuildsTheConfigurationOnANamedThreadWithAn8MiBStack) {
  ThreadFacts builder;
  const ShellConfig config = buildConfigOrExit(EmbeddedAssets, [&builder](AssetTable assets) {
    builder = currentThread();
    return buildShellConfig(assets);
  });

  EXPECT_EQ(builder.stackReserve, CONFIG_THREAD_STACK);
  EXPECT_EQ(builder.name, "config-builder");
  EXPECT_NE(builder.id, GetCurrentThreadId());
  EXPECT_EQ(config.productName, "Gearloom");
}

}  // namespace
}  // namespace gearloom
