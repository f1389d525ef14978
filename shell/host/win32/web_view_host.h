#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "host/win32/com_ptr.h"
#include "host/win32/event_registration.h"
#include "host/win32/main_window.h"
#include "host/win32/runtime_locator.h"
#include "host/win32/webview2.h"
#include "process_failures.h"
#include "services/roles/default_handler.h"

namespace gearloom {

// The WebView2 view that fills a MainWindow: created asynchronously from the runtime, it serves
// gearloom://localhost/ from the packaged files, answers the page bridge (script messages for
// `invoke`, POSTs to /__ipc/ for `invokeBytes`) and shows the window's packaged document. A
// failure to set it up ends the program with a message box; a failed renderer reloads the
// document, a failed browser process recreates the view, until they fail too often.
class WebViewHost {
 public:
  WebViewHost(WebViewRuntime runtime, std::filesystem::path userDataFolder, MainWindow& window,
              const DesktopShell& shell, DefaultHandler& defaultHandler, const ShellConfig& config,
              const WindowSettings& settings);
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;
  ~WebViewHost();

  // Runs the script in the page, if there is a page yet; its result is not awaited.
  void runScript(std::string_view script);

 private:
  void createEnvironment();
  HRESULT onEnvironmentCreated(HRESULT result, webview2::ICoreWebView2Environment* environment);
  HRESULT onControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);
  void addPageScripts();
  void listen();
  void close();
  [[noreturn]] void setupFailed(std::string_view stepInChinese, std::string_view stepInEnglish,
                                HRESULT result) const;
  HRESULT onProcessFailed(webview2::ICoreWebView2ProcessFailedEventArgs* args);
  HRESULT onNavigationStarting(webview2::ICoreWebView2NavigationStartingEventArgs* args);
  HRESULT onNewWindowRequested(webview2::ICoreWebView2NewWindowRequestedEventArgs* args);
  HRESULT onWebResourceRequested(webview2::ICoreWebView2WebResourceRequestedEventArgs* args);
  void answerRawCommand(ComPtr<webview2::ICoreWebView2WebResourceRequestedEventArgs> args,
                        webview2::ICoreWebView2WebResourceRequest* request,
                        std::string_view encodedCommand);
  HRESULT onWebMessageReceived(webview2::ICoreWebView2WebMessageReceivedEventArgs* args);
  void respond(webview2::ICoreWebView2WebResourceRequestedEventArgs* args, int status,
               std::string_view contentType, std::span<const std::uint8_t> body);
  std::string currentPage() const;

  const WebViewRuntime runtime_;
  const std::filesystem::path userDataFolder_;
  MainWindow& window_;
  const DesktopShell& shell_;
  DefaultHandler& defaultHandler_;
  const ShellConfig& config_;
  const WindowSettings& settings_;
  ProcessFailures failures_;
  ComPtr<webview2::ICoreWebView2Environment> environment_;
  ComPtr<webview2::ICoreWebView2Controller> controller_;
  ComPtr<webview2::ICoreWebView2> view_;
  // Removed before the controller closes.
  std::vector<EventRegistration<webview2::ICoreWebView2>> events_;
};

}  // namespace gearloom
