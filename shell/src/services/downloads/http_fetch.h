#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

// The status line and the headers of an answer that the downloads use.
struct ResponseHead {
  int status = 0;
  std::optional<std::string> contentDisposition;
  // The coding the body travels in when the server names one (the request asks for identity).
  std::optional<std::string> contentEncoding;
  // The length of the body on the wire, when the server gave one.
  std::optional<std::uint64_t> contentLength;
};

// The body of an answer, read a chunk at a time on the event loop, as it travels (never decoded);
// dropping it ends the exchange.
class ResponseBody {
 public:
  // The next bytes (valid during the call only), an empty span at the end, or the failure. The
  // end is only reported for a body that ended cleanly: a chunked body cut before its last chunk,
  // or any body whose connection broke, fails.
  using ChunkDone = std::function<void(Result<std::span<const std::uint8_t>>)>;

  virtual ~ResponseBody() = default;
  virtual void read(std::size_t most, ChunkDone done) = 0;
  // Ends the exchange now: a read under way fails soon, later reads fail at once.
  virtual void cancel() = 0;
};

struct FetchedResponse {
  ResponseHead head;
  std::shared_ptr<ResponseBody> body;
};

// How long a download may wait on the server: for the head (connection and first byte), and
// for each chunk of the body. A wait that outlasts its limit fails the exchange.
struct FetchLimits {
  std::chrono::milliseconds answer{20'000};
  std::chrono::milliseconds idle{20'000};
};

// The text of a wait that outlasted its limit.
inline std::string silenceFailureText(std::chrono::milliseconds limit) {
  return "the server sent nothing for " + std::to_string(limit.count()) + " ms";
}

// The platform's HTTP client, for a download's one GET. It asks for the body in the identity
// coding and follows no redirect. Every callback runs on the thread that called `get` (the event
// loop's).
class HttpFetcher {
 public:
  using FetchDone = std::function<void(Result<FetchedResponse>)>;

  virtual ~HttpFetcher() = default;
  // Sends a GET with `authorization` as its Authorization header (none when empty); `done` gets
  // the head with the unread body once the head has arrived, or the failure when no answer came
  // within `limits.answer`. Each read of the body then fails after `limits.idle` of silence.
  virtual void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
                   FetchDone done) = 0;
};

}  // namespace gearloom
