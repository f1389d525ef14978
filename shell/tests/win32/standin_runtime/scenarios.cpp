#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "standin_runtime/scenario_support.h"

namespace gearloom::standin {
namespace {

namespace fs = std::filesystem;

// Every page script must begin with exactly this text, so its body runs only in the top window of
// the packaged origin.
constexpr wchar_t kPackagedScriptGuard[] =
    L"if (window === window.top && window.location.origin === \"gearloom://localhost\") {";

// The content types the interface's files must be served with.
std::string expectedType(const fs::path& file) {
  static const std::map<std::wstring, std::string> kTypes{
      {L".html", "text/html"},    {L".js", "text/javascript"}, {L".css", "text/css"},
      {L".svg", "image/svg+xml"}, {L".png", "image/png"},      {L".ico", "image/x-icon"}};
  // The lookup is exact, so an extension in another letter case, or one not listed, expects
  // application/octet-stream.
  const auto found = kTypes.find(file.extension().wstring());
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

std::string withoutCarriageReturns(std::wstring text) {
  // Message-box text breaks lines with CRLF; dropping the CR keeps the report to plain newlines.
  std::erase(text, L'\r');
  return utf8(text);
}

void closeTheWindow() {
  addStep([] {
    // Posted, not sent, so the step returns before the host's close path, which ends in
    // Controller::Close and the onClose hook.
    PostMessageW(latestController()->parent, WM_CLOSE, 0, 0);
    return true;
  });
}

// Ends the scenario at the first controller the host closes, once it has removed its handlers.
void endWhenClosed() {
  // Replaces any earlier hook; recovery installs it only after the old view has closed, so that
  // close does not end the scenario.
  runtime().onClose = [](Controller& controller) {
    Checks checks("close");
    const auto left = controller.view->eventsStillAdded();
    std::string names;
    for (const auto& name : left) names += " " + name;
    checks.expect(left.empty(), "handlers still added when the view closed:" + names);
    checks.passed(
        "the five event handlers (resource requests, web messages, new windows, process "
        "failures, navigations) were removed with their own tokens before the view closed");
    // Written even when a check failed, so the checking script knows the scenario reached its end.
    reportLine("done");
  };
}

void checkStartUp() {
  Checks checks("start-up");
  const auto& calls = runtime().environmentCalls;
  const EnvironmentCall& call = calls.front();
  checks.expect(calls.size() == 1, "environments created: " + std::to_string(calls.size()));
  checks.expect(call.loaderFlag == TRUE && call.runtimeKind == 0,
                "entry point called with flag " + std::to_string(call.loaderFlag) + ", kind " +
                    std::to_string(call.runtimeKind));
  checks.expect(call.userDataFolder.ends_with(L"\\com.gearloom.windows\\EBWebView"),
                "profile folder " + utf8(call.userDataFolder));
  checks.expect(call.targetVersion == L"131.0.2903.70",
                "target version " + utf8(call.targetVersion) + " is not the runtime's");
  // Exactly one registration, in schemesOf's format: name, secure, with authority, and the single
  // allowed origin.
  checks.expect(call.schemes == std::vector<std::wstring>{L"gearloom secure authority "
                                                          L"gearloom://localhost"},
                "scheme registrations: " +
                    (call.schemes.empty() ? std::string("none") : utf8(call.schemes.front())));

  Controller& controller = *latestController();
  View& view = latestView();
  wchar_t title[64] = {};
  GetWindowTextW(controller.parent, title, std::size(title));
  // The parent must be a live window titled exactly Gearloom.
  checks.expect(IsWindow(controller.parent) && std::wstring_view(title) == L"Gearloom",
                "the view's parent is not the main window");
  checks.expect(view.settings->devTools == FALSE, "developer tools left on");
  // A context-menu setting the host never wrote counts as kept.
  checks.expect(view.settings->contextMenus.value_or(TRUE) == TRUE,
                "the default context menu (cut, copy, paste in text fields) was turned off");
  checks.expect(
      view.filters == std::vector<std::pair<std::wstring, int>>{{L"gearloom://localhost/*", 0}},
      "request filters are not exactly gearloom://localhost/* for every context");
  checks.expect(view.navigations == std::vector<std::wstring>{kEntryDocument},
                "navigations: " + std::to_string(view.navigations.size()));
  checks.expect(!view.scripts.empty(), "no page scripts");
  // Each script is checked, not only the first.
  for (const std::wstring& script : view.scripts) {
    checks.expect(script.starts_with(kPackagedScriptGuard),
                  "a page script runs outside packaged top documents");
  }
  checks.expect(!bridgeToken().empty(), "no bridge token in the page scripts");
  RECT client{};
  GetClientRect(controller.parent, &client);
  // The bounds must equal the client rectangle, whose origin is 0,0, so the view covers the whole
  // client area.
  checks.expect(controller.bounds && EqualRect(&*controller.bounds, &client),
                "the view does not fill the window");
  // Only the last visibility the host set counts.
  checks.expect(!controller.visibility.empty() && controller.visibility.back() == TRUE,
                "the view was not made visible");
  auto tokens = view.tokens();
  // After sorting, adjacent_find finds any two equal tokens, so together with the count of five
  // this proves five distinct tokens.
  std::ranges::sort(tokens);
  checks.expect(tokens.size() == 5 && std::ranges::adjacent_find(tokens) == tokens.end(),
                "the five events were not added with tokens of their own");
  checks.passed(
      "environment created with the gearloom scheme (secure, with authority, allowed origin "
      "gearloom://localhost), the runtime's version and the profile in "
      "%LOCALAPPDATA%\\com.gearloom.windows\\EBWebView; filter gearloom://localhost/*; developer "
      "tools off, default context menu kept; " +
      std::to_string(view.scripts.size()) +
      " page scripts for packaged top documents, the bridge token among them; view fills the "
      "window; navigated to gearloom://localhost/index.html");
}

void checkServing() {
  Checks checks("serving");
  // The interface build folder the checking script names.
  const fs::path dist = setting(L"GEARLOOM_STANDIN_DIST");
  std::vector<std::string> packaged;
  int served = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    const std::wstring relative = entry.path().lexically_relative(dist).generic_wstring();
    // Every file's bytes are kept, so the climbing-out requests below can be compared against all
    // packaged content.
    const auto bytes = fileBytes(entry.path().wstring());
    packaged.push_back(bytes.value_or(""));
    auto args = request(L"gearloom://localhost/" + relative);
    // The headers must be exactly one Content-Type line, and comparing the body with the optional
    // fails when the file could not be read.
    const bool right =
        answered(args) && args->response->status == 200 &&
        args->response->headers == L"Content-Type: " + utf16(expectedType(entry.path())) &&
        bodyOf(args) == bytes;
    checks.expect(right, "not served byte-identical with its type: " + utf8(relative));
    // The bool adds 0 or 1.
    served += right;
  }
  // Four served files is the least accepted, so an empty or wrong folder cannot pass.
  checks.expect(served >= 4,
                "only " + std::to_string(served) + " files in " + utf8(dist.wstring()));

  auto unknown = request(L"gearloom://localhost/assets/no-such-file.js");
  checks.expect(answered(unknown) && unknown->response->status == 404, "unknown path not 404");
  const wchar_t* const kOutside[] = {
      L"gearloom://localhost/../index.html",
      L"gearloom://localhost/assets/../index.html",
      L"gearloom://localhost/assets/..%2Findex.html",
      L"gearloom://localhost/%2e%2e/%2e%2e/windows/win.ini",
      L"gearloom://localhost/..%5C..%5Cwindows%5Cwin.ini",
      L"gearloom://localhost/..\\..\\windows\\win.ini",
      L"gearloom://localhost//windows/win.ini",
      L"gearloom://localhost/C:/windows/win.ini",
      L"gearloom://localhost/%2Findex.html",
      L"gearloom://localhost.evil/index.html",
      L"https://evil.example/index.html",
  };
  // A 404 alone is not enough: the body must stay under 64 bytes and match no packaged file, so a
  // packaged file's content sent with a 404 status still fails.
  for (const wchar_t* address : kOutside) {
    auto args = request(address);
    const std::string body = bodyOf(args);
    checks.expect(answered(args) && args->response->status == 404 && body.size() < 64 &&
                      std::ranges::find(packaged, body) == packaged.end(),
                  "a path outside the package was answered: " + utf8(address));
  }
  checks.passed(std::to_string(served) +
                " files of the interface build come back byte-identical with their content "
                "types; an unknown path gets 404; " +
                std::to_string(std::size(kOutside)) +
                " paths that climb out (.., encoded and back slashes, other hosts) get 404 "
                "and nothing else");
}

struct BridgeCalls {
  // Filled by the first bridge step when it runs, since the host adds its page scripts only after
  // startScenario has queued everything.
  std::string token;
};

void checkBridge(const std::shared_ptr<BridgeCalls>& bridge) {
  addStep([bridge] {
    bridge->token = bridgeToken();
    // Call 7 is the one valid call; its non-ASCII argument checks that the reply keeps UTF-8 text
    // intact.
    postMessage(kEntryDocument, bridgeCall(bridge->token, "greet", R"({"name":"替身"})", 7));
    // A token of the right length made of zeros, so only its value differs.
    postMessage(kEntryDocument,
                bridgeCall(std::string(bridge->token.size(), '0'), "greet", R"({"name":"x"})", 8));
    // Calls 9 and 10 carry the right token but come from a foreign source and from a look-alike
    // host.
    postMessage(L"https://evil.example/",
                bridgeCall(bridge->token, "dialog.message", R"({"message":"from afar"})", 9));
    postMessage(L"gearloom://localhost.evil/index.html",
                bridgeCall(bridge->token, "dialog.message", R"({"message":"from afar"})", 10));
    // A non-string message with no id, which must get no reply at all.
    postMessage(kEntryDocument, std::nullopt);
    return true;
  });
  addStep(waitUntil([] { return replyTo(7) && replyTo(8) && replyTo(9) && replyTo(10); },
                    "the bridge's replies"));
  // The pause gives a late reply to the non-string message, or a refused call's message box, time
  // to appear before the counts are checked.
  addStep(pause(300));
  addStep([bridge] {
    Checks checks("bridge");
    // value() cannot throw here, because the wait above required replies 7 to 10.
    const std::string greeting = replyTo(7).value();
    checks.expect(greeting.find("\"result\"") != std::string::npos &&
                      greeting.find("Hello, 替身!") != std::string::npos,
                  "the greeting: " + greeting);
    // Each refusal must carry an error saying the call is not allowed and must not echo the token
    // back.
    for (int refused : {8, 9, 10}) {
      const std::string reply = replyTo(refused).value();
      checks.expect(reply.find("\"error\"") != std::string::npos &&
                        reply.find("is not allowed") != std::string::npos &&
                        reply.find(bridge->token) == std::string::npos,
                    "call " + std::to_string(refused) + " answered: " + reply);
    }
    // Four replies means the non-string message was ignored.
    checks.expect(latestView().replies.size() == 4,
                  "replies: " + std::to_string(latestView().replies.size()) +
                      " (a non-string message was answered)");
    // The dialog.message calls 9 and 10 must not have opened a message box.
    checks.expect(findDialog(false) == nullptr, "a refused message box opened");
    checks.passed(
        "a call with the token from the packaged page is answered through "
        "PostWebMessageAsString ({id, result}); a wrong token, a foreign source and a "
        "look-alike host get {id, error} \"not allowed\" without the token; a non-string "
        "message gets no reply");
    return true;
  });
}

// Asks the host's save dialog for `name` in the scratch folder and answers it as a user would.
void choosePath(const std::shared_ptr<BridgeCalls>& bridge, const std::wstring& path, int id) {
  addStep([bridge, path, id] {
    const std::string name = utf8(fs::path(path).filename().wstring());
    // Only the file name is offered as defaultPath; the full path is typed into the dialog below.
    postMessage(kEntryDocument, bridgeCall(bridge->token, "dialog.save",
                                           R"({"options":{"defaultPath":")" + name + "\"}}", id));
    return true;
  });
  // The host shows the save dialog modally, so the remaining steps run from the timer inside its
  // modal loop.
  addStep(waitUntil([] { return findDialog(true) != nullptr; }, "the save dialog", 30));
  addStep([path] {
    const HWND dialog = findDialog(true);
    HWND field = nullptr;
    // The first visible edit control under the dialog receives the full path.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM out) -> BOOL {
          wchar_t name[32] = {};
          GetClassNameW(child, name, std::size(name));
          if (_wcsicmp(name, L"Edit") != 0 || !IsWindowVisible(child)) return TRUE;
          *reinterpret_cast<HWND*>(out) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&field));
    SetWindowTextW(field, path.c_str());
    // Posting IDOK to the dialog accepts the typed path as a press of its OK button would.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  // The write queued next depends on this choice, so it waits for the host's answer first.
  addStep(waitUntil([id] { return replyTo(id).has_value(); }, "the save dialog's answer"));
}

std::string sampleBody(unsigned seed) {
  std::mt19937 random(seed);
  // 1 MiB (1 << 20 bytes) of Mersenne Twister output truncated to char, then each byte value 0 to
  // 255 once, giving 1,048,832 bytes with every value present; a fixed seed lets the check
  // regenerate it.
  std::string bytes(1 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

void checkRawBytes(const std::shared_ptr<BridgeCalls>& bridge) {
  const fs::path scratch = setting(L"GEARLOOM_STANDIN_SCRATCH");
  // A non-ASCII file name, so the path header's percent-encoded UTF-8 is exercised.
  const std::wstring withHeaders = (scratch / L"带 headers.bin").wstring();
  const std::wstring withoutHeaders = (scratch / L"without headers.bin").wstring();
  auto writes = std::make_shared<std::vector<ComPtr<ResourceRequestArgs>>>();
  // Queues a write step and a wait; the write reads writes->size() when it runs, so the first
  // write is seeded 0 and the second 1, which the check below regenerates with sampleBody(i).
  const auto write = [bridge, writes](const std::wstring& path, HeaderList extra) {
    addStep([bridge, writes, path, extra] {
      HeaderList headers = extra;
      headers.emplace_back(L"X-Gearloom-Token", utf16(bridge->token));
      // The path travels as percent-encoded UTF-8 so that non-ASCII names survive in a header.
      headers.emplace_back(L"path", utf16(percentEncoded(utf8(path))));
      headers.emplace_back(L"Content-Type", L"application/octet-stream");
      writes->push_back(request(L"gearloom://localhost/__ipc/fs.write_file", L"POST", headers,
                                streamOver(sampleBody(static_cast<unsigned>(writes->size())))));
      return true;
    });
    // Waits on the last write, which is the one just sent.
    addStep(waitUntil([writes] { return answered(writes->back()); }, "the file write's answer"));
  };
  // Each write follows its own save-dialog choice, with ids 20 and 21 for the dialog calls.
  choosePath(bridge, withHeaders, 20);
  write(withHeaders,
        {{L"Origin", L"gearloom://localhost"}, {L"Referer", L"gearloom://localhost/index.html"}});
  choosePath(bridge, withoutHeaders, 21);
  write(withoutHeaders, {});

  addStep([bridge, writes, withHeaders, withoutHeaders] {
    Checks checks("raw bytes");
    const std::pair<std::wstring, const char*> written[] = {{withHeaders, "with Origin/Referer"},
                                                            {withoutHeaders, "without them"}};
    for (unsigned i = 0; i < 2; ++i) {
      const auto& args = (*writes)[i];
      // A failed write's body goes into the report to show the host's reason.
      checks.expect(args->response->status == 200,
                    std::string("write ") + written[i].second + ": " + bodyOf(args));
      checks.expect(fileBytes(written[i].first) == sampleBody(i),
                    std::string("the file written ") + written[i].second + " differs");
    }
    // In the same folder as the chosen files but never chosen, so every write to it must be
    // refused.
    const std::wstring target = (fs::path(withHeaders).parent_path() / L"forged.bin").wstring();
    const std::pair<HeaderList, const char*> forged[] = {
        {{{L"Origin", L"https://evil.example"}, {L"X-Gearloom-Token", utf16(bridge->token)}},
         "a foreign Origin"},
        {{{L"Origin", L"null"}, {L"X-Gearloom-Token", utf16(bridge->token)}}, "Origin null"},
        {{{L"Referer", L"https://evil.example/"}, {L"X-Gearloom-Token", utf16(bridge->token)}},
         "a foreign Referer"},
        {{{L"X-Gearloom-Token", std::wstring(bridge->token.size(), L'0')}},
         "a wrong token without headers"},
        {{}, "no token and no headers"},
    };
    for (const auto& [headers, what] : forged) {
      HeaderList sent = headers;
      sent.emplace_back(L"path", utf16(percentEncoded(utf8(target))));
      auto body = streamOver("forged");
      auto args = request(L"gearloom://localhost/__ipc/fs.write_file", L"POST", sent, body);
      // streamUntouched shows the host decided from the headers alone, before reading any byte of
      // the body.
      checks.expect(answered(args) && args->response->status == 403 && streamUntouched(body.get()),
                    std::string(what) + " was not refused before its body was read");
    }
    // Both carry the right token; the second also names the unchosen path, so its expected "is
    // larger than" answer requires the size check to come before the path check.
    const std::tuple<HeaderList, const char*, const char*> unpermitted[] = {
        {{}, "a path never chosen in the save dialog", "was not chosen in the save dialog"},
        {{{L"Content-Length", std::to_wstring(1ULL << 30)}}, "a body of 1 GiB", "is larger than"},
    };
    for (const auto& [headers, what, refusal] : unpermitted) {
      HeaderList sent = headers;
      sent.emplace_back(L"X-Gearloom-Token", utf16(bridge->token));
      sent.emplace_back(L"path", utf16(percentEncoded(utf8(target))));
      auto body = streamOver("unpermitted");
      auto args = request(L"gearloom://localhost/__ipc/fs.write_file", L"POST", sent, body);
      checks.expect(answered(args) && args->response->status == 403 &&
                        bodyOf(args).find(refusal) != std::string::npos &&
                        streamUntouched(body.get()),
                    std::string(what) + " was not refused before its body was read");
    }
    // Checked after all seven refused attempts, so any one of them that wrote is caught.
    checks.expect(!fs::exists(target), "a forged write reached the disk");
    checks.passed(
        "1 MiB bodies POSTed to /__ipc/fs.write_file arrive intact in files chosen in the save "
        "dialog, with Origin/Referer and without them (then the token and the packaged top "
        "document prove the caller); a foreign Origin or Referer, Origin null or a wrong token "
        "get 403 before the body is read, and so do a write the save dialog did not permit and a "
        "body announced at 1 GiB");
    return true;
  });
}

struct NewWindows {
  // Kept so the later check can read whether the host marked each request handled.
  ComPtr<NewWindowArgs> web;
  ComPtr<NewWindowArgs> file;
};

void requestNewWindows(const std::shared_ptr<NewWindows>& windows) {
  addStep([windows] {
    View& view = latestView();
    // The file: request goes first, so if the system opened it, its line would come before the
    // https: one.
    windows->file = make<NewWindowArgs>(L"file:///C:/windows/win.ini");
    windows->web = make<NewWindowArgs>(L"https://example.org/standin?from=new-window");
    // Invoked directly, so the host must have registered its NewWindowRequested handler by this
    // step.
    view.newWindows.handler->Invoke(&view, windows->file.get());
    view.newWindows.handler->Invoke(&view, windows->web.get());
    return true;
  });
}

std::string openedAddresses() {
  // Empty until rundll32 has run RecordOpenedAddressW, or when the file cannot be read.
  return fileBytes(setting(L"GEARLOOM_STANDIN_OPENED")).value_or("");
}

void checkNewWindows(const std::shared_ptr<NewWindows>& windows) {
  addStep(waitUntil([] { return !openedAddresses().empty(); },
                    "the system's handler to open the https: link"));
  // Gives a second opening, such as the file: one, time to be appended before the exact
  // comparison.
  addStep(pause(1000));
  addStep([windows] {
    Checks checks("new window");
    checks.expect(windows->web->handled && windows->file->handled,
                  "a new-window request was left to the runtime");
    const std::string opened = openedAddresses();
    // Exactly one line: the https: address, with no file: line before or after it.
    checks.expect(opened == "https://example.org/standin?from=new-window\n",
                  "the system's handler was asked to open: " + opened);
    checks.passed(
        "an https: link asking for a new window went to the system's handler and a file: "
        "link nowhere; neither opened a window of the runtime");
    return true;
  });
}

void checkWindowMends() {
  // Shared between the steps: the position-notice count seen before the move.
  auto before = std::make_shared<int>();
  addStep([before] {
    Controller& controller = *latestController();
    *before = controller.positionNotices;
    RECT frame{};
    GetWindowRect(controller.parent, &frame);
    // Moves the window by 40 and 30 pixels without resizing it, so only a position notice is
    // expected.
    SetWindowPos(controller.parent, nullptr, frame.left + 40, frame.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  });
  addStep(waitUntil([before] { return latestController()->positionNotices > *before; },
                    "NotifyParentWindowPositionChanged after a move"));
  addStep([] {
    ShowWindow(latestController()->parent, SW_MINIMIZE);
    return true;
  });
  // Reading back() relies on the host having set visibility at start-up, which checkStartUp
  // required.
  addStep(waitUntil([] { return latestController()->visibility.back() == FALSE; },
                    "the view hidden while the window is minimised"));
  addStep([] {
    ShowWindow(latestController()->parent, SW_RESTORE);
    return true;
  });
  addStep(waitUntil([] { return latestController()->visibility.back() == TRUE; },
                    "the view shown again"));
  addStep([] {
    Checks checks("window");
    Controller& controller = *latestController();
    RECT client{};
    GetClientRect(controller.parent, &client);
    // After restoring, the bounds must again match the client area.
    checks.expect(controller.bounds && EqualRect(&*controller.bounds, &client),
                  "the restored view does not fill the window");
    checks.passed(
        "moving the window calls NotifyParentWindowPositionChanged; minimising hides the view, "
        "restoring shows it again at the window's client size");
    return true;
  });
}

// The main frame stays on the packaged interface: every other address a page script could send
// it to is cancelled before it starts, the interface's own pages are let through.
void checkNavigations() {
  addStep([] {
    Checks checks("navigation");
    View& view = latestView();
    // Each of these must be cancelled; the look-alike host differs from the packaged origin only
    // after "localhost".
    const wchar_t* const kForeign[] = {
        L"http://127.0.0.1:8000/api/settings",
        L"https://evil.example/index.html",
        L"file:///C:/windows/win.ini",
        L"gearloom://localhost.evil/index.html",
        L"data:text/html,x",
        L"javascript:alert(1)",
        L"about:blank",
    };
    for (const wchar_t* address : kForeign) {
      auto args = make<NavigationStartingArgs>(address);
      view.navigationStarts.handler->Invoke(&view, args.get());
      // cancelled is whatever the host's handler left on the args.
      checks.expect(args->cancelled, "a navigation to " + utf8(address) + " went ahead");
    }
    // A query string on the entry document must still load.
    for (const wchar_t* address : {kEntryDocument, L"gearloom://localhost/index.html?again"}) {
      auto args = make<NavigationStartingArgs>(address);
      view.navigationStarts.handler->Invoke(&view, args.get());
      checks.expect(!args->cancelled, "the packaged page " + utf8(address) + " was cancelled");
    }
    checks.passed(
        "a main-frame navigation to http:, https:, file:, data:, javascript:, about: or "
        "a look-alike host is cancelled; the packaged pages load");
    return true;
  });
}

void waitForNavigation(std::size_t count) {
  // The counts are cumulative over the view's life, and the controller check lets the wait begin
  // before the host has any controller.
  addStep(
      waitUntil([count] { return latestController() && latestView().navigations.size() >= count; },
                "navigation " + std::to_string(count)));
}

void failProcess(int kind) {
  addStep([kind] {
    View& view = latestView();
    view.failures.handler->Invoke(&view, make<ProcessFailedArgs>(kind).get());
    return true;
  });
}

// Answers the one message box the host shows, after checking its text.
void answerMessageBox(std::string name, std::vector<std::wstring> expected, std::string what) {
  // Waits up to 30 s for a dialog with no edit field, which is how findDialog tells a message box
  // from the save dialog.
  addStep(waitUntil([] { return findDialog(false) != nullptr; }, "a message box", 30));
  addStep([name = std::move(name), expected = std::move(expected), what = std::move(what)] {
    Checks checks(name);
    const HWND box = findDialog(false);
    const std::wstring text = messageBoxText(box);
    for (const std::wstring& part : expected) {
      checks.expect(
          text.find(part) != std::wstring::npos,
          "the message box lacks \"" + utf8(part) + "\": " + withoutCarriageReturns(text));
    }
    wchar_t title[64] = {};
    GetWindowTextW(box, title, std::size(title));
    checks.expect(std::wstring_view(title) == L"Gearloom", "the box's title: " + utf8(title));
    checks.passed(what);
    // Written before the box is dismissed, because the host may end as soon as it closes.
    reportLine("done");
    // Posted, so the step returns before the host's modal loop ends.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
  });
}

void session() {
  // Installed before any step runs, so the one close at the end reports and writes "done".
  endWhenClosed();
  waitForNavigation(1);
  addStep([] {
    checkStartUp();
    checkServing();
    return true;
  });
  auto windows = std::make_shared<NewWindows>();
  // Requested early and checked late, which leaves the system's handler time to run while the
  // other checks proceed.
  requestNewWindows(windows);
  auto bridge = std::make_shared<BridgeCalls>();
  checkBridge(bridge);
  // Runs after checkBridge because its writes use the token that checkBridge's first step stores.
  checkRawBytes(bridge);
  checkNavigations();
  checkWindowMends();
  checkNewWindows(windows);
  closeTheWindow();
}

void recovery() {
  waitForNavigation(1);
  // A renderer exit must bring one more navigation in the same view.
  failProcess(kRenderProcessExited);
  waitForNavigation(2);
  addStep([] {
    Checks checks("renderer exit");
    View& view = latestView();
    // The last navigation must be the entry document itself; a Reload would have recorded
    // "(reload)" here instead.
    checks.expect(view.navigations.back() == kEntryDocument,
                  "reloaded " + utf8(view.navigations.back()));
    checks.expect(runtime().environmentCalls.size() == 1 && runtime().controllers.size() == 1 &&
                      !latestController()->closed,
                  "the view was made anew for a renderer exit");
    checks.passed(
        "the packaged page reloads in the same view and profile (the signed-in session "
        "survives as after a reload)");
    return true;
  });
  // A browser exit is expected to close the old controller and lead to a second environment
  // request and controller.
  failProcess(kBrowserProcessExited);
  addStep(waitUntil(
      [] { return runtime().controllers.size() == 2 && !latestView().navigations.empty(); },
      "a new view after the browser process exited"));
  addStep([] {
    Checks checks("browser exit");
    const auto& calls = runtime().environmentCalls;
    // The first controller is the one that existed before the browser exit.
    const Controller& old = *runtime().controllers.front().get();
    const View& view = latestView();
    checks.expect(old.closed && old.view->eventsStillAdded().empty(),
                  "the old view was not closed with its handlers removed");
    checks.expect(calls.size() == 2 && calls[1].userDataFolder == calls[0].userDataFolder &&
                      calls[1].schemes == calls[0].schemes,
                  "the environment was not made anew with the same profile and scheme");
    // The new view must match the old one's script count and filters, hold five tokens, and have
    // navigated once, to the entry document.
    checks.expect(view.scripts.size() == old.view->scripts.size() &&
                      view.filters == old.view->filters && view.tokens().size() == 5 &&
                      view.navigations == std::vector<std::wstring>{kEntryDocument},
                  "the new view lacks scripts, filter, handlers or the packaged page");
    checks.passed(
        "the old view closes with its handlers removed; a new environment (same profile) and "
        "view are made with the scripts, filter and handlers, showing the packaged page");
    return true;
  });
  addStep([] {
    // Installed only now, after the old controller's close, so only the final close ends the
    // scenario.
    endWhenClosed();
    return true;
  });
  closeTheWindow();
}

void tooManyFailures() {
  waitForNavigation(1);
  // The first two exits are each followed by a new navigation; the third within a minute must
  // bring the message box instead.
  failProcess(kRenderProcessExited);
  waitForNavigation(2);
  failProcess(kRenderProcessExited);
  waitForNavigation(3);
  failProcess(kRenderProcessExited);
  // The expected parts are matched as substrings of the box text, so the wording around them can
  // vary.
  answerMessageBox("three failures",
                   {L"一分钟内三次意外终止", L"修复 Microsoft Edge WebView2 运行时"},
                   "a third renderer exit within a minute shows one message box saying so "
                   "and the program then ends abnormally");
}

// The class of the host's main window, used to count main windows whatever process owns them.
constexpr wchar_t kMainWindowClass[] = L"GearloomMainWindow";

HWND mainWindow() {
  // Valid only once the host has a controller.
  return latestController()->parent;
}

// The notification's balloon, clicked: the host's notification-area window is told so, as the
// shell tells it on a real desktop (Wine shows no balloons to click).
void clickTheBalloon() {
  // The host's notification window is message-only, so it is looked up by class under
  // HWND_MESSAGE.
  const HWND notifications =
      FindWindowExW(HWND_MESSAGE, nullptr, L"GearloomNotifications", nullptr);
  constexpr UINT kIconMessage = WM_APP + 1;
  constexpr UINT kIconId = 1;
  // NIN_BALLOONUSERCLICK, from shellapi.h, which needs windows.h before it.
  constexpr UINT kBalloonClicked = WM_USER + 5;
  // Sent synchronously, with the icon id in wParam and the event in the low word of lParam, so the
  // host has handled the click before the step returns.
  SendMessageW(notifications, kIconMessage, kIconId, MAKELPARAM(kBalloonClicked, kIconId));
}

void checkNotification(const std::shared_ptr<BridgeCalls>& bridge) {
  addStep([bridge] {
    bridge->token = bridgeToken();
    postMessage(kEntryDocument,
                bridgeCall(bridge->token, "notification.show",
                           R"({"title":"周六集训","body":"早上九点实验室集合"})", 30));
    return true;
  });
  // The answer only shows that the call returned; its text is reported, not checked.
  addStep(waitUntil([] { return replyTo(30).has_value(); }, "the notification's answer"));
  addStep([] {
    // Minimised first, so the click's effect of bringing the window up can be observed.
    ShowWindow(mainWindow(), SW_MINIMIZE);
    clickTheBalloon();
    return true;
  });
  addStep(waitUntil([] { return !IsIconic(mainWindow()); }, "the window to come up"));
  addStep([] {
    Checks checks("notification");
    const std::string reply = replyTo(30).value();
    const HWND notifications =
        FindWindowExW(HWND_MESSAGE, nullptr, L"GearloomNotifications", nullptr);
    checks.expect(notifications != nullptr, "no notification-area window: " + reply);
    const auto& executed = latestView().executedScripts;
    // Exactly one script must have run in the page, and it must dispatch the activation event.
    checks.expect(
        executed.size() == 1 &&
            executed.front().find(L"gearloom:notification-activated") != std::wstring::npos,
        "the page was not told of the click: " + std::to_string(executed.size()) + " scripts run");
    checks.passed("notification.show went to the notification area (Wine answered " + reply +
                  "); a click on its balloon restored the minimised window and dispatched "
                  "gearloom:notification-activated in the page");
    return true;
  });
}

struct SecondStart {
  PROCESS_INFORMATION process{};
  // Closes whatever handles CreateProcessW filled in, once the last step holding this object is
  // released.
  ~SecondStart() {
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
  }
};

int mainWindowCount() {
  int count = 0;
  // Walks every top-level window of the main-window class in any process, so a window the second
  // start made is counted too.
  for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); window;
       window = FindWindowExW(nullptr, window, kMainWindowClass, nullptr)) {
    ++count;
  }
  return count;
}

void checkSecondStart() {
  auto second = std::make_shared<SecondStart>();
  addStep([second] {
    // Minimised first, so the second start's restoring of it can be checked.
    ShowWindow(mainWindow(), SW_MINIMIZE);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it is passed from a mutable string.
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &second->process)) {
      // On failure hProcess stays null, so WaitForSingleObject never reports it signalled and the
      // wait below times out after 10 s.
      reportLine("FAIL: second start: CreateProcessW failed");
    }
    return true;
  });
  // Polled, never waited for: the second start talks to this thread's window.
  addStep(waitUntil(
      [second] { return WaitForSingleObject(second->process.hProcess, 0) == WAIT_OBJECT_0; },
      "the second start to end", 10));
  addStep([second] {
    Checks checks("second start");
    // Starts at 1 so that a failed GetExitCodeProcess reads as a failure.
    DWORD status = 1;
    GetExitCodeProcess(second->process.hProcess, &status);
    checks.expect(status == 0, "the second start ended with status " + std::to_string(status));
    checks.expect(!IsIconic(mainWindow()), "the running window is still minimised");
    // Exactly one main window, so the second start must not have left one of its own.
    checks.expect(mainWindowCount() == 1, "main windows: " + std::to_string(mainWindowCount()));
    checks.passed(
        "a second start finds the running instance, restores its minimised window and ends "
        "with status 0; one main window remains");
    return true;
  });
}

void desktop() {
  endWhenClosed();
  waitForNavigation(1);
  checkNotification(std::make_shared<BridgeCalls>());
  checkSecondStart();
  closeTheWindow();
}

}  // namespace

void startScenario() {
  // Runs once, on the first environment request, so each branch only queues steps.
  const std::wstring& name = runtime().scenario;
  if (name == L"session") {
    session();
  } else if (name == L"desktop") {
    desktop();
  } else if (name == L"recovery") {
    recovery();
  } else if (name == L"too-many-failures") {
    tooManyFailures();
  } else if (name == L"environment-fails") {
    // No view is made in the two failure scenarios, so the message box is all that is checked; the
    // codes expected are E_FAIL and the controller failure code given above.
    answerMessageBox("environment failure",
                     {L"创建 WebView2 环境失败", L"0x80004005", L"修复", L"重新安装"},
                     "environment creation failing with E_FAIL shows one message box naming the "
                     "step and the error and saying to repair or reinstall the WebView2 runtime");
  } else if (name == L"controller-fails") {
    answerMessageBox("controller failure",
                     {L"创建网页视图失败", L"0x80070002", L"修复", L"重新安装"},
                     "controller creation failing with 0x80070002 shows one message box naming "
                     "the step and the error and saying to repair or reinstall the runtime");
  } else {
    // An unknown name queues no steps, so the scenario never writes "done".
    reportLine("FAIL: unknown scenario " + utf8(name));
  }
}

}  // namespace gearloom::standin
