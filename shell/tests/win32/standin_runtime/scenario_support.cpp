/*
 * Gives the scenarios their building blocks. It finds the latest controller and view, makes steps
 * that wait or pause, and sends requests and web messages straight to the handlers the host
 * registered on the latest view. Those handlers run synchronously, and answers are read back from
 * the recorded args, replies and scripts. The remaining helpers find the UI thread's dialogs,
 * percent-encode text and read files.
 */
#include "standin_runtime/scenario_support.h"

#include <shlwapi.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gearloom::standin {

Controller* latestController() {
  return runtime().controllers.empty() ? nullptr : runtime().controllers.back().get();
}

View& latestView() {
  // Requires at least one controller, because latestController is null until the host's first
  // controller has been created.
  return *latestController()->view.get();
}

std::function<bool()> waitUntil(std::function<bool()> condition, std::string what, int seconds) {
  return [condition = std::move(condition), what = std::move(what), seconds,
          deadline = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
    // The deadline starts at the step's first run, not when it is queued, because a scenario
    // queues all its steps at once when the first environment is requested.
    if (!deadline) deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > *deadline) {
      reportLine("FAIL: timed out waiting for " + what);
      // Ends the process at once with exit code 70 instead of returning false, so a host stuck
      // waiting cannot hang the run; the report line is already closed on disk.
      TerminateProcess(GetCurrentProcess(), 70);
    }
    return false;
  };
}

std::function<bool()> pause(int milliseconds) {
  return [milliseconds, until = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
    if (!until) until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return std::chrono::steady_clock::now() >= *until;
  };
}

std::string readAll(IStream* stream) {
  std::string bytes;
  if (!stream) return bytes;
  char chunk[65536];
  for (;;) {
    ULONG count = 0;
    const HRESULT read = stream->Read(chunk, sizeof chunk, &count);
    bytes.append(chunk, count);
    // The chunk is appended before the stop test so the last short read is kept; S_FALSE marks a
    // read that returned fewer bytes than asked.
    if (FAILED(read) || read == S_FALSE || count == 0) return bytes;
  }
}

bool streamUntouched(IStream* stream) {
  ULARGE_INTEGER position{};
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
  // A zero-byte seek from the current position reports where reading stopped; 0 means the host
  // never read the stream, which starts at position 0 when streamOver made it.
  return position.QuadPart == 0;
}

ComPtr<IStream> streamOver(const std::string& bytes) {
  return ComPtr<IStream>(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                           static_cast<UINT>(bytes.size())));
}

ComPtr<ResourceRequestArgs> request(const std::wstring& uri, const std::wstring& method,
                                    HeaderList headers, ComPtr<IStream> body) {
  auto args = make<ResourceRequestArgs>(make<Request>(uri, method, std::move(headers), body));
  View& view = latestView();
  // Without a registered handler the args come back unanswered.
  if (view.resources.handler) view.resources.handler->Invoke(&view, args.get());
  return args;
}

bool answered(const ComPtr<ResourceRequestArgs>& args) {
  // A deferred answer counts only once its deferral is completed.
  return args->response && (!args->deferral || args->deferral->completed);
}

std::string bodyOf(const ComPtr<ResourceRequestArgs>& args) {
  return args->response ? readAll(args->response->content.get()) : std::string();
}

void postMessage(const std::wstring& source, std::optional<std::string> text) {
  // A text message's JSON form is a string; without text the JSON form is an object with an id,
  // and no string form exists.
  const std::wstring json = text ? L"\"(text)\"" : L"{\"command\":\"greet\",\"id\":99}";
  auto args = make<MessageArgs>(
      source, text ? std::optional<std::wstring>(utf16(*text)) : std::nullopt, json);
  View& view = latestView();
  if (view.messages.handler) view.messages.handler->Invoke(&view, args.get());
}

std::optional<std::string> replyTo(int id) {
  const std::string marker = "\"id\":" + std::to_string(id);
  for (const std::wstring& reply : latestView().replies) {
    const std::string text = utf8(reply);
    const auto at = text.find(marker);
    if (at == std::string::npos) continue;
    // The next character must end the value, so looking for id 7 does not match a reply carrying
    // "id":70.
    const char after = text[at + marker.size()];
    if (after == ',' || after == '}') return text;
  }
  return std::nullopt;
}

std::string bridgeCall(const std::string& token, const std::string& command,
                       const std::string& argsJson, int id) {
  return "{\"token\":\"" + token + "\",\"command\":\"" + command + "\",\"args\":" + argsJson +
         ",\"id\":" + std::to_string(id) + "}";
}

std::string bridgeToken() {
  constexpr std::string_view kMarker = "const token = '";
  for (const std::wstring& script : latestView().scripts) {
    const std::string text = utf8(script);
    const auto at = text.find(kMarker);
    if (at == std::string::npos) continue;
    const auto start = at + kMarker.size();
    // If no closing quote follows, find gives npos and the rest of the script is taken.
    return text.substr(start, text.find('\'', start) - start);
  }
  return {};
}

namespace {

struct DialogSearch {
  bool withEditField;
  HWND found = nullptr;
};

BOOL CALLBACK hasEditField(HWND child, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(child, name, std::size(name));
  if (_wcsicmp(name, L"Edit") == 0 && IsWindowVisible(child)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK visitWindow(HWND window, LPARAM state) {
  auto* search = reinterpret_cast<DialogSearch*>(state);
  wchar_t name[32] = {};
  GetClassNameW(window, name, std::size(name));
  // Only visible windows of the standard dialog class are considered.
  if (!IsWindowVisible(window) || std::wstring_view(name) != L"#32770") return TRUE;
  bool edit = false;
  // Descendants at any depth are searched, so an edit field nested inside the dialog still counts.
  EnumChildWindows(window, &hasEditField, reinterpret_cast<LPARAM>(&edit));
  // A message box is looked for with withEditField false and the save dialog with true; the first
  // matching window wins.
  if (edit != search->withEditField) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND findDialog(bool withEditField) {
  DialogSearch search{withEditField};
  EnumThreadWindows(GetCurrentThreadId(), &visitWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring messageBoxText(HWND box) {
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, 0xFFFF, text, std::size(text));
  return text;
}

std::string percentEncoded(const std::string& text) {
  std::string encoded;
  for (const unsigned char c : text) {
    // Keeps the unreserved characters and escapes every other byte as two uppercase hex digits, so
    // "a b/ä" in UTF-8 becomes "a%20b%2F%C3%A4".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

std::optional<std::string> fileBytes(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  // Nullopt only when the file cannot be opened; an empty file gives an empty string.
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace gearloom::standin
