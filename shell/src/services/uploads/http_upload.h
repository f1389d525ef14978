#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "result.h"
#include "services/uploads/multipart_body.h"

namespace gearloom {

// The answer to an upload: its status, type and body, the body cut after the most asked for.
struct UploadAnswer {
  int status = 0;
  std::string contentType;
  std::string body;
};

// How long an upload may wait on the server: between two pieces of the body going out or of the
// answer coming in, and, once the body is out, for the answer to begin. `mostAnswerBytes` is the
// most of the answer's body that is read.
struct UploadLimits {
  std::chrono::milliseconds answer{20'000};
  std::chrono::milliseconds idle{20'000};
  std::size_t mostAnswerBytes = 0;
};

// An upload under way.
class UploadExchange {
 public:
  virtual ~UploadExchange() = default;
  // The bytes of the body that have gone out so far.
  virtual std::uint64_t sent() const = 0;
  // Ends the exchange: its answer, if not given yet, is never given.
  virtual void cancel() = 0;
};

// The platform's HTTP client, for a form POSTed with its files streamed from disk. Callbacks run
// on the event loop, never during `post`.
class HttpUploader {
 public:
  using UploadDone = std::function<void(Result<UploadAnswer>)>;

  virtual ~HttpUploader() = default;
  // Sends `body` to `url` with `authorization` as its Authorization header (none when empty), no
  // redirect followed; `done` gets the answer or the failure (a limit outlasted, a broken
  // connection, a file that could not be read).
  virtual std::shared_ptr<UploadExchange> post(std::string_view url, std::string_view authorization,
                                               MultipartBody body, const UploadLimits& limits,
                                               UploadDone done) = 0;
};

}  // namespace gearloom
