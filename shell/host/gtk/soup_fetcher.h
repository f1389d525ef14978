#pragma once

#include <libsoup/soup.h>

#include "host/gtk/gobject_ptr.h"
#include "services/downloads/http_fetch.h"

namespace gearloom {

// Downloads over libsoup, the HTTP library under WebKitGTK, on the main loop.
class SoupFetcher final : public HttpFetcher {
 public:
  SoupFetcher();

  void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
           FetchDone done) override;

 private:
  GPtr<SoupSession> session_;
};

}  // namespace gearloom
