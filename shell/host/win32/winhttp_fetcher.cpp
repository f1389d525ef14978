/*
 * Performs HTTP GETs with WinHTTP's blocking calls on detached threads and hands each worker's
 * result back through a UI-thread task queue. In get, the address is checked first; a worker
 * thread then connects, sends the request and reads the response head. The head and a body object
 * arrive together in done on the loop's thread. The body is read chunk by chunk, each read on its
 * own thread, from handles owned by a shared Exchange that lives as long as any body or pending
 * read refers to it.
 */
#include "host/win32/winhttp_fetcher.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "host/win32/ui_thread_tasks.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

// Deleter that lets unique_ptr and shared_ptr close WinHTTP handles.
struct CloseInternetHandle {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, CloseInternetHandle>;

// WinHTTP's own codes have no text in the system's message table.
std::string failureText(DWORD error, std::chrono::milliseconds limit) {
  switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:  // what Wine's WinHTTP reports instead
      return silenceFailureText(limit);
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "the connection to the server was broken";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "the server's name was not found";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return "not a valid address";
    default:
      // Any other code, including system ones, is reported only as its number.
      return "WinHTTP error " + std::to_string(error);
  }
}

// Must be called right after the failing WinHTTP call, before anything else can change the
// thread's last error.
Failure lastFailure(std::chrono::milliseconds limit) {
  return Failure{failureText(GetLastError(), limit)};
}

// The value of the answer's header `name`, when it has one.
std::optional<std::wstring> headerText(HINTERNET request, const wchar_t* name) {
  DWORD size = 0;
  // The first call only asks for the size in bytes; an absent header fails with a different error
  // and yields nullopt.
  WinHttpQueryHeaders(request, WINHTTP_QUERY_CUSTOM, name, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  // size counts bytes, so it is divided by the width of wchar_t; the second call sets size to the
  // bytes written, without the terminator, and the resize trims to that.
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CUSTOM, name, text.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  text.resize(size / sizeof(wchar_t));
  return text;
}

ResponseHead headOf(HINTERNET request) {
  ResponseHead head;
  DWORD status = 0;
  DWORD size = sizeof status;
  // If the query fails, status stays 0.
  WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  head.status = static_cast<int>(status);
  if (auto disposition = headerText(request, L"Content-Disposition")) {
    head.contentDisposition = narrow(*disposition);
  }
  // WinHTTP decodes nothing unless asked: the body is read as it travels.
  if (auto coding = headerText(request, L"Content-Encoding")) {
    head.contentEncoding = narrow(*coding);
  }
  const auto length = headerText(request, L"Content-Length");
  // Used only when it is 1 to 19 decimal digits, so stoull neither throws on text nor overflows:
  // nineteen nines still fit in 64 bits.
  if (length && !length->empty() && length->size() <= 19 &&
      std::all_of(length->begin(), length->end(),
                  [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
    head.contentLength = std::stoull(*length);
  }
  return head;
}

// One GET under way: its handles, used by one step at a time and closed child first.
struct Exchange {
  // Shared so that the session closes only when the fetcher and every exchange have let go of it.
  std::shared_ptr<void> session;
  InternetHandle connection;
  // Declared last so it is destroyed first: members are destroyed in reverse order, request before
  // connection before session.
  InternetHandle request;
};

class WinHttpBody final : public ResponseBody, public std::enable_shared_from_this<WinHttpBody> {
 public:
  WinHttpBody(std::shared_ptr<Exchange> exchange, std::shared_ptr<UiThreadTasks> tasks,
              std::chrono::milliseconds idle)
      : exchange_(std::move(exchange)), tasks_(std::move(tasks)), idle_(idle) {}

  // A read after cancel fails at once on the caller's thread. Otherwise the blocking read runs on
  // a detached thread holding a shared reference, so the body and its handles stay alive until the
  // posted task has run done.
  void read(std::size_t most, ChunkDone done) override {
    if (cancelled_) return done(Failure{"the download was cancelled"});
    std::thread([self = shared_from_this(), most, done = std::move(done)]() mutable {
      auto chunk = self->readBlocking(most);
      auto tasks = self->tasks_;
      tasks->post([self = std::move(self), chunk = std::move(chunk), done = std::move(done)] {
        // Checked again because cancel may have arrived while the read was blocked; the chunk is
        // then dropped.
        if (self->cancelled_) return done(Failure{"the download was cancelled"});
        if (!chunk) return done(chunk.failure());
        // An empty span means the body has ended.
        done(std::span<const std::uint8_t>(chunk->data(), chunk->size()));
      });
    }).detach();
  }

  void cancel() override { cancelled_ = true; }

 private:
  // Waits (at most the idle limit) for the next bytes; none at the end of the body.
  Result<std::vector<std::uint8_t>> readBlocking(std::size_t most) {
    HINTERNET request = exchange_->request.get();
    DWORD available = 0;
    // Blocks until data arrives or the receive timeout (the idle limit set in get) passes; 0
    // available means the body has ended.
    if (!WinHttpQueryDataAvailable(request, &available)) return lastFailure(idle_);
    // For example, with 4096 bytes available and most = 1024, only 1024 are read and the rest
    // waits for the next call; with 0 available no read is made and an empty chunk is returned.
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(available, most));
    DWORD read = 0;
    if (!bytes.empty() &&
        !WinHttpReadData(request, bytes.data(), static_cast<DWORD>(bytes.size()), &read)) {
      return lastFailure(idle_);
    }
    bytes.resize(read);
    return bytes;
  }

  std::shared_ptr<Exchange> exchange_;
  std::shared_ptr<UiThreadTasks> tasks_;
  std::chrono::milliseconds idle_;
  // Read and set on the loop's thread only; a read under way ends at its own pace, its chunk
  // unused, and the handles close with the last reference.
  bool cancelled_ = false;
};

struct AddressParts {
  std::wstring host;
  std::wstring pathAndQuery;
  INTERNET_PORT port = 0;
  bool secure = false;
};

// Splits an address into what WinHttpConnect and WinHttpOpenRequest need; a scheme other than http
// or https, or an address WinHttpCrackUrl rejects, gives nullopt.
std::optional<AddressParts> partsOf(const std::wstring& url) {
  URL_COMPONENTS components{};
  components.dwStructSize = sizeof components;
  // Nonzero lengths with null pointers ask WinHttpCrackUrl to point into url rather than copy, and
  // to fill in each length.
  components.dwHostNameLength = static_cast<DWORD>(-1);
  components.dwUrlPathLength = static_cast<DWORD>(-1);
  components.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) {
    return std::nullopt;
  }
  if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) {
    return std::nullopt;
  }
  AddressParts parts;
  parts.host.assign(components.lpszHostName, components.dwHostNameLength);
  parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
  parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
  if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
  // When the address names no port, WinHttpCrackUrl supplies the scheme's default.
  parts.port = components.nPort;
  parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
  return parts;
}

}  // namespace

WinHttpFetcher::WinHttpFetcher()
    : session_(WinHttpOpen(L"Gearloom", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0),
               CloseInternetHandle()),
      tasks_(UiThreadTasks::create()) {}

WinHttpFetcher::~WinHttpFetcher() {
  // Workers still running hold their own references to the queue and the session, so both outlive
  // the fetcher.
  tasks_->close();
}

void WinHttpFetcher::get(std::string_view url, std::string_view authorization,
                         const FetchLimits& limits, FetchDone done) {
  const auto parts = partsOf(widen(url));
  // Checked before the session, so a bad address is reported as such even when WinHTTP is
  // unavailable; both failures call done at once, on the caller's thread.
  if (!parts) return done(Failure{"not a valid address: " + std::string(url)});
  if (!session_) return done(Failure{"WinHTTP is not available"});
  // The body is saved as it travels, so it is asked for uncoded.
  std::wstring header = L"Accept-Encoding: identity";
  if (!authorization.empty()) header += L"\r\nAuthorization: " + widen(authorization);
  // The parts and the header are copied into the worker because url and authorization are views
  // that may not outlive this call.
  std::thread([session = session_, tasks = tasks_, parts = *parts, header, limits,
               done = std::move(done)]() mutable {
    auto exchange = std::make_shared<Exchange>();
    exchange->session = session;
    Result<ResponseHead> head = [&]() -> Result<ResponseHead> {
      const auto answer = static_cast<int>(limits.answer.count());
      const auto idle = static_cast<int>(limits.idle.count());
      exchange->connection.reset(WinHttpConnect(session.get(), parts.host.c_str(), parts.port, 0));
      if (!exchange->connection) return lastFailure(limits.answer);
      exchange->request.reset(WinHttpOpenRequest(exchange->connection.get(), L"GET",
                                                 parts.pathAndQuery.c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                 parts.secure ? WINHTTP_FLAG_SECURE : 0));
      HINTERNET request = exchange->request.get();
      // The head has the answer limit as a whole; each later read of the body the idle limit.
      DWORD headLimit = static_cast<DWORD>(answer);
      // Resolve, connect and send each get the answer limit and receive gets the idle limit; the
      // option then sets the wait for the response head back to the answer limit, so the idle
      // limit governs only the body reads.
      if (!request || !WinHttpSetTimeouts(request, answer, answer, answer, idle) ||
          !WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headLimit,
                            sizeof headLimit)) {
        return lastFailure(limits.answer);
      }
      // A redirect could lead the token's request, or the page's view of an error, elsewhere.
      DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
      if (!WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                            sizeof noRedirects) ||
          !WinHttpAddRequestHeaders(request, header.c_str(), static_cast<DWORD>(header.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
        return lastFailure(limits.answer);
      }
      if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                              0, 0) ||
          !WinHttpReceiveResponse(request, nullptr)) {
        return lastFailure(limits.answer);
      }
      // headOf cannot fail; a status of 0 means the status code could not be read.
      return headOf(request);
    }();
    // Every outcome of the worker is posted, so done runs on the queue's thread; the exchange
    // moves into the body, or is dropped with its handles when the head failed.
    tasks->post([tasks, head = std::move(head), exchange = std::move(exchange), idle = limits.idle,
                 done = std::move(done)] {
      if (!head) return done(head.failure());
      done(
          FetchedResponse{.head = std::move(head).value(),
                          .body = std::make_shared<WinHttpBody>(std::move(exchange), tasks, idle)});
    });
  }).detach();
}

}  // namespace gearloom
