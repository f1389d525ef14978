/*
 * Tests WinHttpFetcher against a loopback HTTP server whose reply each test scripts piece by
 * piece. A test starts a ScriptedServer, then fetch() issues a GET with a fixed bearer token and
 * pumps this thread's message loop until the fetcher's callback fills the result. readAll then
 * drains the body the same way, one read and one pump at a time. The checks cover the parsed head,
 * the request line and headers the server saw, and the failure text when the answer or the idle
 * limit runs out.
 */
#include "host/win32/winhttp_fetcher.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gearloom {
namespace {

using std::chrono::milliseconds;

// A server on 127.0.0.1 for one connection: it reads the request head, then sends `pieces` of
// its answer in turn; an empty piece means silence until the test ends.
class ScriptedServer {
 public:
  // The port stays zero from value-initialisation, so bind lets the system pick a free port, which
  // getsockname then reads back. The thread starts last, because serve() uses listener_ and the
  // test uses port_ at once.
  explicit ScriptedServer(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    int size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  // Sets ending_ before joining, so a serve() thread parked on an empty piece wakes up instead of
  // blocking join forever. Closing the listener makes a pending accept fail, so a server that
  // never got a client returns too.
  ~ScriptedServer() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    endingChanged_.notify_all();
    closesocket(listener_);
    thread_.join();
    WSACleanup();
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // request_ is written by the server thread, so it is copied out under the same mutex.
  std::string request() {
    const std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  void serve() {
    const SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::string received;
    char buffer[4096];
    // Reads only until the blank line that ends the request head; a request body is never read. A
    // closed or failed recv stops early and keeps whatever partial head arrived.
    while (received.find("\r\n\r\n") == std::string::npos) {
      const int count = recv(client, buffer, sizeof buffer, 0);
      if (count <= 0) break;
      received.append(buffer, count);
    }
    {
      const std::lock_guard lock(mutex_);
      request_ = received;
    }
    for (const std::string& piece : pieces_) {
      // An empty piece holds the connection open, silent, until the destructor runs; any pieces
      // after it are never sent.
      if (piece.empty()) {
        std::unique_lock lock(mutex_);
        endingChanged_.wait(lock, [this] { return ending_; });
        break;
      }
      send(client, piece.data(), static_cast<int>(piece.size()), 0);
    }
    closesocket(client);
  }

  std::vector<std::string> pieces_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable endingChanged_;
  bool ending_ = false;
  std::string request_;
};

// Runs this thread's message loop, where the fetcher hands back its outcomes, until `done`.
template <typename Condition>
bool pumpUntil(Condition done, milliseconds most = milliseconds(10'000)) {
  // The deadline is checked only after each pump, and Sleep keeps the wait from spinning. The
  // result is false when the time runs out before done() turns true.
  const auto deadline = std::chrono::steady_clock::now() + most;
  while (!done()) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(5);
  }
  return true;
}

std::optional<Result<FetchedResponse>> fetch(WinHttpFetcher& fetcher, const std::string& url,
                                             const FetchLimits& limits = {}) {
  std::optional<Result<FetchedResponse>> answer;
  fetcher.get(url, "Bearer t1", limits,
              [&answer](Result<FetchedResponse> fetched) { answer.emplace(std::move(fetched)); });
  // The callback fills `answer` by reference, so the result is taken only after pumping sees it
  // set; a timeout gives nullopt.
  if (!pumpUntil([&answer] { return answer.has_value(); })) return std::nullopt;
  return answer;
}

// Reads the whole body, or the failure that ended it.
Result<std::string> readAll(ResponseBody& body) {
  std::string bytes;
  for (;;) {
    std::optional<Result<std::string>> chunk;
    // Asks for at most 64 KiB per read. An empty chunk marks the end of the body, and a failure
    // ends the loop with that failure.
    body.read(64 * 1024, [&chunk](Result<std::span<const std::uint8_t>> read) {
      if (read) {
        chunk.emplace(std::string(read->begin(), read->end()));
      } else {
        chunk.emplace(read.failure());
      }
    });
    if (!pumpUntil([&chunk] { return chunk.has_value(); })) return Failure{"no answer"};
    if (!*chunk) return chunk->failure();
    if (chunk->value().empty()) return bytes;
    bytes += chunk->value();
  }
}

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Byte i is (i * 31) & 255; for example, i = 9 gives 279 & 255 = 23. This makes the order of the
  // bytes matter when whole bodies are compared.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31) & 255);
  return bytes;
}

TEST(WinHttpFetcherTest, SendsTheTokenAndStreamsTheBodyWithItsHead) {
  // 300 * 1024 + 7 = 307207 bytes, more than one 64 KiB read, so readAll must loop. The body also
  // goes out as a 1000-byte send followed by the rest.
  const std::string body = pattern(300 * 1024 + 7);
  ScriptedServer server({"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nContent-Disposition: attachment; filename=\"a b.bin\"\r\n\r\n",
                         body.substr(0, 1000), body.substr(1000)});
  WinHttpFetcher fetcher;
  auto answer = fetch(fetcher, server.url("/api/granules/3/file?x=1"));
  ASSERT_TRUE(answer && answer->ok()) << (answer ? answer->error() : "no answer");
  const FetchedResponse& fetched = answer->value();
  EXPECT_EQ(fetched.head.status, 200);
  EXPECT_EQ(fetched.head.contentDisposition, "attachment; filename=\"a b.bin\"");
  EXPECT_EQ(fetched.head.contentLength, body.size());
  EXPECT_NE(server.request().find("GET /api/granules/3/file?x=1 HTTP/1.1\r\n"), std::string::npos)
      << server.request();
  EXPECT_NE(server.request().find("Authorization: Bearer t1\r\n"), std::string::npos);

  const auto read = readAll(*fetched.body);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), body);
}

TEST(WinHttpFetcherTest, AnErrorAnswerKeepsItsStatusAndBody) {
  const std::string detail = R"({"detail":"x"})";
  ScriptedServer server({"HTTP/1.1 403 Forbidden\r\nContent-Length: " +
                         std::to_string(detail.size()) + "\r\n\r\n" + detail});
  WinHttpFetcher fetcher;
  auto answer = fetch(fetcher, server.url("/f"));
  ASSERT_TRUE(answer && answer->ok());
  EXPECT_EQ(answer->value().head.status, 403);
  // contentDisposition tests false when the answer has no such header.
  EXPECT_FALSE(answer->value().head.contentDisposition);
  EXPECT_EQ(readAll(*answer->value().body).value(), detail);
}

TEST(WinHttpFetcherTest, AnAnswerThatDoesNotBeginEndsAtTheAnswerLimit) {
  // The server accepts the connection and reads the request, but never replies, so only the 300 ms
  // answer limit can end the fetch.
  ScriptedServer server({""});
  WinHttpFetcher fetcher;
  auto answer = fetch(fetcher, server.url("/f"), {.answer = milliseconds(300)});
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(answer->error(), silenceFailureText(milliseconds(300)));
}

TEST(WinHttpFetcherTest, ABodyThatFallsSilentEndsAtTheIdleLimit) {
  // The head promises 100 bytes but only 10 arrive before silence. The fetch itself succeeds, and
  // the later body read fails at the 300 ms idle limit.
  ScriptedServer server({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", "0123456789", ""});
  WinHttpFetcher fetcher;
  auto answer = fetch(fetcher, server.url("/f"), {.idle = milliseconds(300)});
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  const auto read = readAll(*answer->value().body);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), silenceFailureText(milliseconds(300)));
}

// The reader stops asking while the member chooses a place: only a read under way can fall silent.
TEST(WinHttpFetcherTest, TimeWithoutAReadUnderWayIsNoSilence) {
  const std::string body = pattern(200 * 1024);
  ScriptedServer server(
      {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n", body});
  WinHttpFetcher fetcher;
  auto answer = fetch(fetcher, server.url("/f"), {.idle = milliseconds(300)});
  ASSERT_TRUE(answer && answer->ok()) << answer->error();
  ResponseBody& reader = *answer->value().body;
  std::optional<Result<std::string>> first;
  reader.read(1000, [&first](Result<std::span<const std::uint8_t>> read) {
    first.emplace(read ? Result<std::string>(std::string(read->begin(), read->end()))
                       : Result<std::string>(read.failure()));
  });
  ASSERT_TRUE(pumpUntil([&first] { return first.has_value(); }));
  ASSERT_TRUE(*first) << first->error();
  // The condition is never true, so this pumps for a full second, over three times the 300 ms idle
  // limit, with no read outstanding. The rest must still arrive intact.
  pumpUntil([] { return false; }, milliseconds(1000));
  const auto rest = readAll(reader);
  ASSERT_TRUE(rest) << rest.error();
  EXPECT_TRUE(first->value() + *rest == body);
}

TEST(WinHttpFetcherTest, NoServerAndBadAddressesFail) {
  WinHttpFetcher fetcher;
  // Covers a loopback port expected to have no listener, an ftp scheme, and text that is no URL.
  // Each must report a failure through the callback within the pump limit, not leave the test
  // waiting.
  for (const char* url : {"http://127.0.0.1:9/f", "ftp://127.0.0.1/f", "not an address"}) {
    auto answer = fetch(fetcher, url, {.answer = milliseconds(2000)});
    ASSERT_TRUE(answer) << url;
    EXPECT_FALSE(answer->ok()) << url;
  }
}

}  // namespace
}  // namespace gearloom
