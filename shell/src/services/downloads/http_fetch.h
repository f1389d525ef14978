#pragma once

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
  // The length of the body as it will be read, when the server gave one.
  std::optional<std::uint64_t> contentLength;
};

// The body of an answer, read a chunk at a time on the event loop; dropping it ends the exchange.
class ResponseBody {
 public:
  // The next bytes (valid during the call only), an empty span at the end, or the failure.
  using ChunkDone = std::function<void(Result<std::span<const std::uint8_t>>)>;

  virtual ~ResponseBody() = default;
  virtual void read(std::size_t most, ChunkDone done) = 0;
};

struct FetchedResponse {
  ResponseHead head;
  std::shared_ptr<ResponseBody> body;
};

// The platform's HTTP client, for a download's one GET.
class HttpFetcher {
 public:
  using FetchDone = std::function<void(Result<FetchedResponse>)>;

  virtual ~HttpFetcher() = default;
  // Sends a GET with `authorization` as its Authorization header (none when empty); `done` gets
  // the head with the unread body once the head has arrived, or the failure when no answer came.
  virtual void get(std::string_view url, std::string_view authorization, FetchDone done) = 0;
};

}  // namespace gearloom
