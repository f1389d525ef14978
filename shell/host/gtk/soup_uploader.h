#pragma once

#include <libsoup/soup.h>

#include "host/gtk/gobject_ptr.h"
#include "services/uploads/http_upload.h"

namespace gearloom {

// Uploads over libsoup on the main loop, the body streamed from disk; the session is made at the
// first upload.
class SoupUploader final : public HttpUploader {
 public:
  std::shared_ptr<UploadExchange> post(std::string_view url, std::string_view authorization,
                                       MultipartBody body, const UploadLimits& limits,
                                       UploadDone done) override;

 private:
  GPtr<SoupSession> session_;
};

}  // namespace gearloom
