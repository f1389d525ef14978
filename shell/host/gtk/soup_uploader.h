#pragma once

#include "services/uploads/http_upload.h"

namespace gearloom {

// Uploads over libsoup, each on a worker thread of its own with blocking calls, the body streamed
// from disk; progress, time limits, cancelling and the answer are the main loop's.
class SoupUploader final : public HttpUploader {
 public:
  std::shared_ptr<UploadExchange> post(std::string_view url, std::string_view authorization,
                                       MultipartBody body, const UploadLimits& limits,
                                       UploadDone done) override;
};

}  // namespace gearloom
