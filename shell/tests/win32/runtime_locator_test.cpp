#include "host/win32/runtime_locator.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace gearloom {
namespace {

namespace fs = std::filesystem;

enum class Scope { machine, user };
enum class Value { folder, version };

// One registry value the runtime's installer would have written. A folder is given relative to
// the scratch folder.
struct Registration {
  Scope scope;
  Value value;
  std::wstring text;
};

struct LocatorCase {
  const char* name;
  std::vector<Registration> registrations;
  std::vector<std::wstring> runtimeFolders;       // folders holding the runtime library
  std::optional<std::wstring> environmentFolder;  // WEBVIEW2_BROWSER_EXECUTABLE_FOLDER
  std::optional<std::wstring> expected;           // the folder found, or none
};

const std::wstring kMachineVersionFolder =
    L"programfiles\\Microsoft\\EdgeWebView\\Application\\131.0.2903.70";
const std::wstring kUserVersionFolder =
    L"localappdata\\Microsoft\\EdgeWebView\\Application\\131.0.2903.70";

const LocatorCase kCases[] = {
    {"per machine only, through EBWebView",
     {{Scope::machine, Value::folder, L"machine\\131"}},
     {L"machine\\131"},
     std::nullopt,
     L"machine\\131"},
    {"per user only, through EBWebView",
     {{Scope::user, Value::folder, L"user\\131"}},
     {L"user\\131"},
     std::nullopt,
     L"user\\131"},
    {"per machine through pv only",
     {{Scope::machine, Value::version, L"131.0.2903.70"}},
     {kMachineVersionFolder},
     std::nullopt,
     kMachineVersionFolder},
    {"per user through pv only",
     {{Scope::user, Value::version, L"131.0.2903.70"}},
     {kUserVersionFolder},
     std::nullopt,
     kUserVersionFolder},
    {"a registered folder that no longer exists gives way to pv",
     {{Scope::machine, Value::folder, L"machine\\gone"},
      {Scope::machine, Value::version, L"131.0.2903.70"}},
     {kMachineVersionFolder},
     std::nullopt,
     kMachineVersionFolder},
    {"a registered folder that no longer exists, and nothing else",
     {{Scope::machine, Value::folder, L"machine\\gone"},
      {Scope::user, Value::folder, L"user\\gone"}},
     {},
     std::nullopt,
     std::nullopt},
    {"pv 0.0.0.0 is no installation",
     {{Scope::machine, Value::version, L"0.0.0.0"}},
     {L"programfiles\\Microsoft\\EdgeWebView\\Application\\0.0.0.0"},
     std::nullopt,
     std::nullopt},
    {"per machine before per user",
     {{Scope::user, Value::folder, L"user\\131"}, {Scope::machine, Value::folder, L"machine\\131"}},
     {L"user\\131", L"machine\\131"},
     std::nullopt,
     L"machine\\131"},
    {"a runtime shipped beside the program before the installed one",
     {{Scope::machine, Value::folder, L"machine\\131"}},
     {L"machine\\131", L"program\\WebView2Runtime"},
     std::nullopt,
     L"program\\WebView2Runtime"},
    {"the environment variable before everything",
     {{Scope::machine, Value::folder, L"machine\\131"}},
     {L"machine\\131", L"program\\WebView2Runtime", L"fixed"},
     L"fixed",
     L"fixed"},
    {"the environment variable naming a folder without the runtime stops the search",
     {{Scope::machine, Value::folder, L"machine\\131"}},
     {L"machine\\131"},
     L"empty",
     std::nullopt},
    {"none", {}, {}, std::nullopt, std::nullopt},
};

// A scratch folder and two scratch registry keys standing in for HKEY_LOCAL_MACHINE (written in
// the 32-bit view, as the runtime's machine-wide installer does) and HKEY_CURRENT_USER.
class LocatorScratch {
 public:
  LocatorScratch() {
    folder_ = fs::temp_directory_path() / (L"gearloom-locator-" + processTag());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    keyPath_ = L"Software\\GearloomLocatorTest\\" + processTag();
    machine_ = createKey(keyPath_ + L"\\machine", KEY_WOW64_32KEY);
    user_ = createKey(keyPath_ + L"\\user", 0);
  }
  LocatorScratch(const LocatorScratch&) = delete;
  LocatorScratch& operator=(const LocatorScratch&) = delete;
  ~LocatorScratch() {
    RegCloseKey(machine_);
    RegCloseKey(user_);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GearloomLocatorTest");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path path(const std::wstring& relative) const { return folder_ / relative; }

  void addRuntime(const std::wstring& relative) const {
    const fs::path library = path(relative) / L"EBWebView" / L"x64";
    fs::create_directories(library);
    std::ofstream(library / L"EmbeddedBrowserWebView.dll").put('\0');
  }

  void registerValue(const Registration& registration) const {
    const bool machine = registration.scope == Scope::machine;
    const bool folder = registration.value == Value::folder;
    const std::wstring subkey = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\") +
                                (folder ? L"ClientState" : L"Clients") +
                                L"\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    const std::wstring text = folder ? path(registration.text).wstring() : registration.text;
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(machine ? machine_ : user_, subkey.c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | (machine ? KEY_WOW64_32KEY : 0), nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, folder ? L"EBWebView" : L"pv", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  RuntimeSearch search(const std::optional<std::wstring>& environmentFolder) const {
    return RuntimeSearch{
        .environmentFolder =
            environmentFolder ? std::optional(path(*environmentFolder)) : std::nullopt,
        .programFolder = path(L"program"),
        .machineKeys = machine_,
        .machineInstallRoot = path(L"programfiles"),
        .userKeys = user_,
        .userInstallRoot = path(L"localappdata"),
    };
  }

 private:
  static std::wstring processTag() { return std::to_wstring(GetCurrentProcessId()); }

  static HKEY createKey(const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                    &key, nullptr);
    return key;
  }

  fs::path folder_;
  std::wstring keyPath_;
  HKEY machine_ = nullptr;
  HKEY user_ = nullptr;
};

TEST(RuntimeLocatorTest, FindsTheRuntimeOfEachDocumentedInstallation) {
  for (const LocatorCase& each : kCases) {
    SCOPED_TRACE(each.name);
    LocatorScratch scratch;
    for (const Registration& registration : each.registrations) {
      scratch.registerValue(registration);
    }
    for (const std::wstring& folder : each.runtimeFolders) scratch.addRuntime(folder);
    if (each.environmentFolder) fs::create_directories(scratch.path(*each.environmentFolder));

    const auto found = locateRuntime(scratch.search(each.environmentFolder));
    if (each.expected) {
      ASSERT_TRUE(found) << found.error();
      EXPECT_EQ(fs::path(*found), scratch.path(*each.expected));
    } else {
      ASSERT_FALSE(found) << fs::path(*found).string();
      EXPECT_NE(found.error().find(each.environmentFolder ? "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"
                                                          : "not installed"),
                std::string::npos)
          << found.error();
    }
  }
}

}  // namespace
}  // namespace gearloom
