/*
 * Hosts the WebView2 view in stages. The constructor wires the window's callbacks and starts
 * creating the environment. The environment callback asks for a controller, and the controller
 * callback disables the developer tools, adds the page scripts and event handlers, filters the
 * internal origin, then sizes the view and navigates. Requests to the internal origin are answered
 * with assets or as raw commands. Raw commands and script messages both reach shell_.answer.
 * Process failures are handled from the window's message loop. Any setup step that fails ends the
 * program through setupFailed, which never returns.
 */
#include "host/win32/web_view_host.h"

#include <shlwapi.h>

#include <memory>
#include <vector>

#include "assets/asset_server.h"
#include "bridge/invoke_message.h"
#include "bridge/origin_policy.h"
#include "bridge/raw_command.h"
#include "host/win32/com_callback.h"
#include "host/win32/environment_options.h"
#include "host/win32/failure_messages.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

using namespace webview2;

// A string WebView2 handed out, in UTF-8; frees it.
std::string adoptText(LPWSTR text) {
  // A null string gives an empty result and frees nothing.
  if (!text) return {};
  std::string utf8 = narrow(text);
  // Freed only after narrow has read it.
  CoTaskMemFree(text);
  return utf8;
}

// The page scripts run in packaged top-level documents only, as on the other platform: WebView2
// itself would add them to every document and frame.
std::wstring forPackagedTopFrameOnly(std::string_view script) {
  // For the script x() the text becomes: if (window === window.top && window.location.origin ===
  // "<internal origin>") {, then x(), then }. The check runs inside each document, so frames and
  // other origins skip the body.
  return widen("if (window === window.top && window.location.origin === \"" +
               std::string(kInternalOrigin) + "\") {\n" + std::string(script) + "\n}");
}

// The path of an address of the internal origin, without its query or fragment.
std::string_view pathOf(std::string_view uri) {
  std::string_view path = uri.substr(kInternalOrigin.size());
  return path.substr(0, path.find_first_of("?#"));
}

// Only the phrase falls back to the server-error text; respond still sends the status number it
// was given.
const wchar_t* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return L"OK";
    case 400:
      return L"Bad Request";
    case 403:
      return L"Forbidden";
    case 404:
      return L"Not Found";
    case 405:
      return L"Method Not Allowed";
    default:
      return L"Internal Server Error";
  }
}

// Returns an empty map when the headers or their iterator cannot be had. A header whose read fails
// is skipped, and iteration goes on.
Headers lowerCaseHeaders(ICoreWebView2WebResourceRequest* request) {
  Headers collected;
  ComPtr<ICoreWebView2HttpRequestHeaders> headers;
  ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
  if (FAILED(request->get_Headers(headers.put())) || !headers ||
      FAILED(headers->GetIterator(iterator.put())) || !iterator) {
    return collected;
  }
  BOOL hasHeader = FALSE;
  while (SUCCEEDED(iterator->get_HasCurrentHeader(&hasHeader)) && hasHeader) {
    LPWSTR name = nullptr;
    LPWSTR value = nullptr;
    if (SUCCEEDED(iterator->GetCurrentHeader(&name, &value))) {
      std::string lowerName = adoptText(name);
      for (char& c : lowerName) {
        // Only ASCII letters are lowered; other bytes of the UTF-8 name stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      // When a name repeats, the last value read wins.
      collected.insert_or_assign(std::move(lowerName), adoptText(value));
    }
    BOOL hasNext = FALSE;
    if (FAILED(iterator->MoveNext(&hasNext)) || !hasNext) break;
  }
  return collected;
}

// At most `maxBytes`: a body beyond them is refused without reading the rest.
Result<std::vector<std::uint8_t>> readBody(ICoreWebView2WebResourceRequest* request,
                                           const DesktopShell& shell, const CommandCall& head,
                                           std::uint64_t maxBytes) {
  std::vector<std::uint8_t> body;
  ComPtr<IStream> content;
  // A request with no content stream has an empty body.
  if (FAILED(request->get_Content(content.put())) || !content) return body;
  // 64 KiB on the stack per read.
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    ULONG count = 0;
    const HRESULT read = content->Read(chunk, sizeof chunk, &count);
    if (FAILED(read)) {
      return Failure{"the request body could not be read: " +
                     systemErrorText(static_cast<DWORD>(read))};
    }
    // Checked before appending, so the body never grows past maxBytes. With maxBytes 100000 and
    // full reads, the first read gives 65536 bytes; the second would reach 131072, so the body is
    // refused.
    if (body.size() + count > maxBytes) return shell.bodyOverran(head);
    body.insert(body.end(), chunk, chunk + count);
    // IStream::Read returns S_FALSE when it read fewer bytes than asked, which ends the body, as
    // does a read of zero bytes.
    if (read != S_OK || count == 0) return body;
  }
}

// The span borrows the text, which has to outlive the respond call it is passed to.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

WebViewHost::WebViewHost(WebViewRuntime runtime, std::filesystem::path userDataFolder,
                         MainWindow& window, const DesktopShell& shell,
                         DefaultHandler& defaultHandler, const ShellConfig& config,
                         const WindowSettings& settings)
    : runtime_(std::move(runtime)),
      userDataFolder_(std::move(userDataFolder)),
      window_(window),
      shell_(shell),
      defaultHandler_(defaultHandler),
      config_(config),
      settings_(settings) {
  std::error_code ignored;
  // A folder that cannot be made is not reported here.
  std::filesystem::create_directories(userDataFolder_, ignored);
  // These callbacks can fire before the asynchronous setup has made a controller or after close;
  // the checks make them do nothing then. A MoveFocus reason of 0 is a programmatic move.
  window_.onClientResized([this](const RECT& client) {
    if (controller_) controller_->put_Bounds(client);
  });
  window_.onFocused([this] {
    if (controller_) controller_->MoveFocus(0);
  });
  window_.onMoved([this] {
    if (controller_) controller_->NotifyParentWindowPositionChanged();
  });
  window_.onVisibilityChanged([this](bool visible) {
    if (controller_) controller_->put_IsVisible(visible);
  });
  // Started last, once every member and callback is in place, because its completion calls back
  // into this object.
  createEnvironment();
}

WebViewHost::~WebViewHost() {
  close();
}

void WebViewHost::setupFailed(std::string_view stepInChinese, std::string_view stepInEnglish,
                              HRESULT result) const {
  // Shows a message box with both step names and the error text and ends the program. Callers rely
  // on it never returning.
  endWithMessage(window_.handle(), config_.productName,
                 setupFailedText(config_.productName, stepInChinese, stepInEnglish, result),
                 "failed to set up the web view: " + std::string(stepInEnglish) + ": " +
                     systemErrorText(static_cast<DWORD>(result)));
}

void WebViewHost::createEnvironment() {
  const auto options = makeEnvironmentOptions(runtime_.version);
  const auto created = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [this](HRESULT result, ICoreWebView2Environment* environment) {
        return onEnvironmentCreated(result, environment);
      });
  // TRUE and 0 are the loader flag and the installed-runtime kind described at the entry point's
  // type. A failed start is reported at once; a later failure arrives through
  // onEnvironmentCreated.
  const HRESULT started =
      runtime_.createEnvironment(TRUE, 0, userDataFolder_.c_str(), options.get(), created.get());
  if (FAILED(started)) {
    setupFailed("创建 WebView2 环境", "creating the WebView2 environment", started);
  }
}

// The handlers go first: a closed view has nothing to remove them from.
void WebViewHost::close() {
  events_.clear();
  if (controller_) controller_->Close();
  view_ = {};
  controller_ = {};
  environment_ = {};
}

HRESULT WebViewHost::onEnvironmentCreated(HRESULT result, ICoreWebView2Environment* environment) {
  // Because setupFailed does not return, the retain below only ever sees a non-null environment.
  if (FAILED(result) || !environment) {
    setupFailed("创建 WebView2 环境", "creating the WebView2 environment",
                FAILED(result) ? result : E_POINTER);
  }
  environment_ = ComPtr<ICoreWebView2Environment>::retain(environment);
  const auto created = makeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [this](HRESULT result, ICoreWebView2Controller* controller) {
        return onControllerCreated(result, controller);
      });
  const HRESULT started =
      environment_->CreateCoreWebView2Controller(window_.handle(), created.get());
  if (FAILED(started)) setupFailed("创建网页视图", "creating the web view", started);
  return S_OK;
}

HRESULT WebViewHost::onControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
  // As above, a failure here ends the program before controller_ is set.
  if (FAILED(result) || !controller) {
    setupFailed("创建网页视图", "creating the web view", FAILED(result) ? result : E_POINTER);
  }
  controller_ = ComPtr<ICoreWebView2Controller>::retain(controller);
  if (FAILED(controller_->get_CoreWebView2(view_.put())) || !view_) {
    setupFailed("创建网页视图", "creating the web view", E_NOINTERFACE);
  }
  // The developer tools (and the menu's "Inspect") would run any script in the page. The default
  // context menu stays, since on text fields it is the only way to cut, copy and paste with the
  // mouse; the context-menu page script offers it nowhere else.
  ComPtr<ICoreWebView2Settings> settings;
  // If the settings cannot be had, the developer tools keep the runtime's default and setup goes
  // on.
  if (SUCCEEDED(view_->get_Settings(settings.put())) && settings) {
    settings->put_AreDevToolsEnabled(FALSE);
  }
  // The scripts and handlers are in place before the filter and the first navigation, so the first
  // document runs the scripts and its first requests reach the handler.
  addPageScripts();
  listen();
  const HRESULT filtered = view_->AddWebResourceRequestedFilter(
      widen(std::string(kInternalOrigin) + "/*").c_str(), kAllResourceContexts);
  if (FAILED(filtered)) setupFailed("注册内部地址", "serving the internal origin", filtered);

  RECT client{};
  GetClientRect(window_.handle(), &client);
  controller_->put_Bounds(client);
  // The view starts hidden when the window is minimised; onVisibilityChanged shows it later.
  controller_->put_IsVisible(!IsIconic(window_.handle()));
  view_->Navigate(widen(settings_.url).c_str());
  controller_->MoveFocus(0);
  return S_OK;
}

void WebViewHost::listen() {
  // Each registration is kept in events_ so close can remove its handler. Any add that fails ends
  // the program.
  const auto added = [this](auto add, auto remove, auto handler) {
    const HRESULT result = events_.emplace_back(view_.get(), add, remove, handler).added();
    if (FAILED(result)) setupFailed("监听网页视图", "listening to the web view", result);
  };
  added(&ICoreWebView2::add_WebResourceRequested, &ICoreWebView2::remove_WebResourceRequested,
        makeCallback<ICoreWebView2WebResourceRequestedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
              return onWebResourceRequested(args);
            }));
  added(&ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
        makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
              return onWebMessageReceived(args);
            }));
  added(&ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
        makeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
              return onNewWindowRequested(args);
            }));
  added(&ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
        makeCallback<ICoreWebView2NavigationStartingEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
              return onNavigationStarting(args);
            }));
  added(&ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
        makeCallback<ICoreWebView2ProcessFailedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
              return onProcessFailed(args);
            }));
}

// Answered from the message loop, never inside the runtime's own event.
HRESULT WebViewHost::onProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) {
  int kind = -1;
  // Kinds other than the two process exits are not answered.
  if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind != kBrowserProcessExited && kind != kRenderProcessExited) return S_OK;
  // The failure record is a member, so it keeps its count across recreated environments.
  if (failures_.tooManyAfter(ProcessFailures::Clock::now())) {
    window_.post([this] {
      endWithMessage(window_.handle(), config_.productName,
                     repeatedFailuresMessage(config_.productName),
                     "the web view's processes failed three times within a minute");
    });
  } else if (kind == kRenderProcessExited) {
    // The page's storage lives in the profile: the session comes back as after a reload.
    window_.post([this] {
      // view_ can be empty if the view was closed before this task ran.
      if (view_) view_->Navigate(widen(settings_.url).c_str());
    });
  } else {
    // The environment died with its browser process: everything is made anew.
    window_.post([this] {
      // Releases the old environment first, then starts the whole staged setup again as at
      // construction.
      close();
      createEnvironment();
    });
  }
  return S_OK;
}

// The main frame shows the packaged interface only: a page script sending it to a web page, a
// file or anything else is cancelled. A navigation that goes ahead (a reload, a recovery after a
// failed renderer) ends the page, and what the page had under way with it.
HRESULT WebViewHost::onNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR address = nullptr;
  args->get_Uri(&address);
  // A cancelled navigation does not reach pageLeft, so the current page keeps whatever it had
  // under way.
  if (!isPackagedPage(adoptText(address))) {
    args->put_Cancel(TRUE);
    return S_OK;
  }
  shell_.pageLeft();
  return S_OK;
}

// The interface opens nothing in new windows. Web and mail addresses go to the system's handler,
// as the link-opening page script sends them; the opener refuses everything else.
HRESULT WebViewHost::onNewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs* args) {
  // Set before anything else, so no window opens even when the address cannot be read.
  args->put_Handled(TRUE);
  LPWSTR address = nullptr;
  if (FAILED(args->get_Uri(&address))) return S_OK;
  // The address is adopted now and captured by value; opening it runs later on the message loop,
  // and its result is ignored.
  window_.post([this, uri = adoptText(address)] { static_cast<void>(defaultHandler_.open(uri)); });
  return S_OK;
}

void WebViewHost::addPageScripts() {
  // Each script is wrapped before it is added; the first failure ends the program.
  for (const std::string& script : shell_.pageScripts()) {
    const HRESULT added = view_->AddScriptToExecuteOnDocumentCreated(
        forPackagedTopFrameOnly(script).c_str(), nullptr);
    if (FAILED(added)) setupFailed("添加页面脚本", "adding the page scripts", added);
  }
}

void WebViewHost::runScript(std::string_view script) {
  // No completion handler is passed, so the result and any error are lost.
  if (view_) view_->ExecuteScript(widen(script).c_str(), nullptr);
}

// Used only from request handlers, which run after view_ exists. Returns an empty string when the
// source cannot be read.
std::string WebViewHost::currentPage() const {
  LPWSTR source = nullptr;
  if (FAILED(view_->get_Source(&source))) return {};
  return adoptText(source);
}

void WebViewHost::respond(ICoreWebView2WebResourceRequestedEventArgs* args, int status,
                          std::string_view contentType, std::span<const std::uint8_t> body) {
  // SHCreateMemStream copies the bytes into its own stream.
  ComPtr<IStream> content(SHCreateMemStream(body.data(), static_cast<UINT>(body.size())));
  ComPtr<ICoreWebView2WebResourceResponse> response;
  // The only header sent is Content-Type.
  const std::wstring headers = widen("Content-Type: " + std::string(contentType));
  // If the response cannot be made, none is set on the request.
  if (SUCCEEDED(environment_->CreateWebResourceResponse(content.get(), status, reasonPhrase(status),
                                                        headers.c_str(), response.put()))) {
    args->put_Response(response.get());
  }
}

HRESULT WebViewHost::onWebResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
  LPWSTR address = nullptr;
  request->get_Uri(&address);
  const std::string uri = adoptText(address);
  // Addresses outside the packaged pages get a 404 with a plain-text body.
  if (!isPackagedPage(uri)) {
    respond(args, 404, "text/plain", bytesOf("not found"));
    return S_OK;
  }
  const std::string_view path = pathOf(uri);
  // The rest of the path after the raw-command prefix is the encoded command.
  if (path.starts_with(kRawCommandPath)) {
    // args is retained because the answer may arrive after this handler returns.
    answerRawCommand(ComPtr<ICoreWebView2WebResourceRequestedEventArgs>::retain(args),
                     request.get(), path.substr(kRawCommandPath.size()));
    return S_OK;
  }
  // Every other path is served from the packaged assets with the status and type they give.
  const AssetResponse asset = respondWithAsset(config_.assets, path);
  respond(args, asset.status, asset.contentType, asset.body);
  return S_OK;
}

void WebViewHost::answerRawCommand(ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args,
                                   ICoreWebView2WebResourceRequest* request,
                                   std::string_view encodedCommand) {
  LPWSTR method = nullptr;
  request->get_Method(&method);
  // Returns either a ready refusal or a parsed command.
  auto prepared = prepareRawCommand(adoptText(method), encodedCommand, lowerCaseHeaders(request),
                                    HeaderlessRequests::leftToTheToken);
  if (const auto* refusal = std::get_if<HttpReply>(&prepared)) {
    respond(args.get(), refusal->status, refusal->contentType, bytesOf(refusal->body));
    return;
  }
  auto& command = std::get<RawCommand>(prepared);
  // The caller is identified by the window's label, the page now shown and the command's token.
  const std::string page = currentPage();
  const Caller caller{settings_.label, page, command.token};
  // A forged call, a write without its permit, or a body beyond the command's limit is refused
  // before the body is read, however large the body.
  const auto admitted =
      shell_.admitsBody(caller, command.call, declaredBodySize(command.call.headers));
  if (!admitted) {
    const HttpReply refusal = refusalFor(admitted.failure());
    respond(args.get(), refusal.status, refusal.contentType, bytesOf(refusal.body));
    return;
  }
  auto body = readBody(request, shell_, command.call, *admitted);
  if (!body) {
    // A body that cannot be read is answered with 400 and the error text.
    respond(args.get(), 400, "text/plain", bytesOf(body.error()));
    return;
  }
  command.call.body = CallBody(std::move(body).value());

  // The answer may come later (after a dialog): the request waits on its deferral till then.
  ComPtr<ICoreWebView2Deferral> deferral;
  // If no deferral is had, the captured pointer is empty and the reply is still set; only Complete
  // is skipped.
  args->GetDeferral(deferral.put());
  // The captures hold args and the deferral alive until the answer comes.
  shell_.answer(caller, std::move(command.call), [this, args, deferral](CommandResult result) {
    const HttpReply reply = replyFor(result);
    respond(args.get(), reply.status, reply.contentType, bytesOf(reply.body));
    if (deferral) deferral->Complete();
  });
}

HRESULT WebViewHost::onWebMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR text = nullptr;
  // The bridge posts text only; anything else is not a call.
  if (FAILED(args->TryGetWebMessageAsString(&text))) return S_OK;
  // A message that does not parse as a call is ignored without reply.
  auto message = parseInvokeMessage(adoptText(text));
  if (!message) return S_OK;
  LPWSTR source = nullptr;
  // The sender is the address of the document that posted the message.
  args->get_Source(&source);
  const std::string sender = adoptText(source);
  const Caller caller{settings_.label, sender, message->token};
  shell_.answer(caller, std::move(message.value().call),
                [this, id = message->id](CommandResult result) {
                  Json reply{{"id", id}};
                  if (result) {
                    reply["result"] = resultText(*result);
                  } else {
                    reply["error"] = result.error();
                  }
                  view_->PostWebMessageAsString(widen(resultText(reply)).c_str());
                });
  return S_OK;
}

}  // namespace gearloom
