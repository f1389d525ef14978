#pragma once

#include <filesystem>
#include <string>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "host/win32/com_ptr.h"
#include "host/win32/main_window.h"
#include "host/win32/runtime_locator.h"
#include "host/win32/webview2.h"

namespace gearloom {

// The WebView2 view that fills a MainWindow: created asynchronously from the runtime, it serves
// gearloom://localhost/ from the packaged files, answers the page bridge (script messages for
// `invoke`, POSTs to /__ipc/ for `invokeBytes`) and shows the window's packaged document. A
// failure to set it up is fatal.
class WebViewHost {
 public:
  WebViewHost(const WebViewRuntime& runtime, const std::filesystem::path& userDataFolder,
              MainWindow& window, const DesktopShell& shell, const ShellConfig& config,
              const WindowSettings& settings);
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;
  ~WebViewHost();

 private:
  HRESULT onEnvironmentCreated(HRESULT result, webview2::ICoreWebView2Environment* environment);
  HRESULT onControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);
  void addPageScripts();
  HRESULT onWebResourceRequested(webview2::ICoreWebView2WebResourceRequestedEventArgs* args);
  void answerRawCommand(ComPtr<webview2::ICoreWebView2WebResourceRequestedEventArgs> args,
                        webview2::ICoreWebView2WebResourceRequest* request,
                        std::string_view encodedCommand);
  HRESULT onWebMessageReceived(webview2::ICoreWebView2WebMessageReceivedEventArgs* args);
  void respond(webview2::ICoreWebView2WebResourceRequestedEventArgs* args, int status,
               std::string_view contentType, std::span<const std::uint8_t> body);
  std::string currentPage() const;

  MainWindow& window_;
  const DesktopShell& shell_;
  const ShellConfig& config_;
  const WindowSettings& settings_;
  ComPtr<webview2::ICoreWebView2Environment> environment_;
  ComPtr<webview2::ICoreWebView2Controller> controller_;
  ComPtr<webview2::ICoreWebView2> view_;
};

}  // namespace gearloom
