#include "standin_runtime/browser.h"
#include "standin_runtime/runtime.h"

namespace gearloom::standin {

HRESULT View::Navigate(LPCWSTR uri) {
  // A null URI is recorded as an empty string, and source follows the last navigation, while
  // Reload leaves it unchanged.
  navigations.emplace_back(uri ? uri : L"");
  source = navigations.back();
  return S_OK;
}

HRESULT View::Reload() {
  // Recorded as a marker rather than a URI, so a check that the last navigation is the entry
  // document fails when the host reloads instead of navigating again.
  navigations.emplace_back(L"(reload)");
  return S_OK;
}

HRESULT View::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  scripts.emplace_back(script ? script : L"");
  if (handler) {
    // The handler is retained so it outlives this call, and it completes later with the script's
    // 1-based position as its id: the third script added gets "3".
    later(
        [handler = ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::retain(
             handler),
         id = std::to_wstring(scripts.size())] { handler->Invoke(S_OK, id.c_str()); });
  }
  return S_OK;
}

HRESULT View::otherEvent(EventToken* token) {
  // Events beyond the five tracked ones are only counted, but each still gets a fresh token from
  // the view's counter, so tokens never repeat within a view.
  ++runtime().otherEventsAdded;
  token->value = nextToken_++;
  return S_OK;
}

std::vector<std::string> View::eventsStillAdded() const {
  std::vector<std::string> added;
  // An event counts as still added when a token was handed out and the host has not removed it; an
  // event never added is not listed.
  if (resources.token && !resources.removed) added.emplace_back("WebResourceRequested");
  if (messages.token && !messages.removed) added.emplace_back("WebMessageReceived");
  if (newWindows.token && !newWindows.removed) added.emplace_back("NewWindowRequested");
  if (failures.token && !failures.removed) added.emplace_back("ProcessFailed");
  if (navigationStarts.token && !navigationStarts.removed) {
    added.emplace_back("NavigationStarting");
  }
  return added;
}

std::vector<INT64> View::tokens() const {
  std::vector<INT64> all;
  // Unset tokens are skipped, so a token appears here only for an event the host added.
  for (const auto& token : {resources.token, messages.token, newWindows.token, failures.token,
                            navigationStarts.token}) {
    if (token) all.push_back(*token);
  }
  return all;
}

HRESULT Controller::Close() {
  // Both flags are set before the hook runs, so onClose already sees the closed state.
  closed = true;
  view->closed = true;
  if (runtime().onClose) runtime().onClose(*this);
  return S_OK;
}

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  auto completed =
      ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::retain(handler);
  // The call itself still returns S_OK and the failure arrives later through the handler;
  // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) is 0x80070002, the code the controller-failure
  // scenario expects in its message box.
  if (runtime().scenario == L"controller-fails") {
    later([completed] { completed->Invoke(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr); });
    return S_OK;
  }
  auto controller = make<Controller>(parent);
  // Stored before the completion runs, so latestController already names it when the host's
  // handler is invoked.
  runtime().controllers.push_back(controller);
  later([completed, controller] { completed->Invoke(S_OK, controller.get()); });
  return S_OK;
}

namespace {

std::wstring takeText(
    HRESULT (STDMETHODCALLTYPE ICoreWebView2CustomSchemeRegistration::*get)(LPWSTR*),
    ICoreWebView2CustomSchemeRegistration* registration) {
  // A getter that fails leaves text null, which adopt turns into an empty string.
  LPWSTR text = nullptr;
  (registration->*get)(&text);
  return adopt(text);
}

// "name secure authority origin,origin" for each scheme the options register.
std::vector<std::wstring> schemesOf(ICoreWebView2EnvironmentOptions* options) {
  std::vector<std::wstring> schemes;
  ComPtr<ICoreWebView2EnvironmentOptions4> withSchemes;
  if (FAILED(options->QueryInterface(ICoreWebView2EnvironmentOptions4::kIid,
                                     reinterpret_cast<void**>(withSchemes.put())))) {
    return schemes;
  }
  UINT32 count = 0;
  ICoreWebView2CustomSchemeRegistration** registrations = nullptr;
  if (FAILED(withSchemes->GetCustomSchemeRegistrations(&count, &registrations))) return schemes;
  for (UINT32 i = 0; i < count; ++i) {
    // Takes over the reference the returned array held, so each registration is released at the
    // end of its iteration.
    ComPtr<ICoreWebView2CustomSchemeRegistration> registration(registrations[i]);
    BOOL secure = FALSE;
    BOOL authority = FALSE;
    registration->get_TreatAsSecure(&secure);
    registration->get_HasAuthorityComponent(&authority);
    UINT32 originCount = 0;
    LPWSTR* origins = nullptr;
    std::wstring described =
        takeText(&ICoreWebView2CustomSchemeRegistration::get_SchemeName, registration.get()) +
        (secure ? L" secure" : L" insecure") + (authority ? L" authority " : L" no-authority ");
    if (SUCCEEDED(registration->GetAllowedOrigins(&originCount, &origins))) {
      for (UINT32 j = 0; j < originCount; ++j) {
        // Origins are joined by commas, with none before the first; adopt frees each string, and
        // the array itself is freed after the loop.
        described += (j ? L"," : L"") + adopt(origins[j]);
      }
      CoTaskMemFree(origins);
    }
    schemes.push_back(described);
  }
  CoTaskMemFree(registrations);
  return schemes;
}

}  // namespace

}  // namespace gearloom::standin

using gearloom::ComPtr;
using namespace gearloom::standin;

// The runtime's entry point, as the host calls it.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    BOOL loaderFlag, int runtimeKind, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  // Recorded before anything can fail, so even the environment-fails scenario shows its call.
  EnvironmentCall call{loaderFlag, runtimeKind, userDataFolder ? userDataFolder : L"", L"", {}};
  if (options) {
    LPWSTR version = nullptr;
    options->get_TargetCompatibleBrowserVersion(&version);
    call.targetVersion = adopt(version);
    call.schemes = schemesOf(options);
  }
  runtime().environmentCalls.push_back(std::move(call));
  // The scenario is read and its steps queued only on the first request; the second environment
  // that recovery provokes keeps the running scenario instead of starting it again.
  if (runtime().environmentCalls.size() == 1) {
    runtime().scenario = setting(L"GEARLOOM_STANDIN_SCENARIO");
    startScenario();
  }
  auto completed =
      ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::retain(handler);
  if (runtime().scenario == L"environment-fails") {
    later([completed] { completed->Invoke(E_FAIL, nullptr); });
    return S_OK;
  }
  auto environment = make<Environment>();
  runtime().environments.push_back(environment);
  later([completed, environment] { completed->Invoke(S_OK, environment.get()); });
  return S_OK;
}

// Run by rundll32 as the system's handler of the addresses the checking script registers it for:
// notes the address it was asked to open.
extern "C" __declspec(dllexport) void CALLBACK
    RecordOpenedAddressW(HWND, HINSTANCE, LPWSTR address, int) {
  FILE* record = _wfopen(setting(L"GEARLOOM_STANDIN_OPENED").c_str(), L"ab");
  if (!record) return;
  // The file is opened in append mode on each call, so each opening adds one line and the
  // new-window check can tell one opening from two.
  const std::string line = utf8(address ? address : L"") + "\n";
  std::fwrite(line.data(), 1, line.size(), record);
  std::fclose(record);
}
