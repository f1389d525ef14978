#pragma once

#include <memory>

#include "services/downloads/http_fetch.h"

namespace gearloom {

class UiThreadTasks;

// Downloads over WinHTTP, the system's HTTP client. Each blocking step (the head, each chunk)
// runs on a thread of its own; its outcome is handed back to the thread that created the fetcher,
// whose message loop must run.
class WinHttpFetcher final : public HttpFetcher {
 public:
  WinHttpFetcher();
  ~WinHttpFetcher() override;

  void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
           FetchDone done) override;

 private:
  std::shared_ptr<void> session_;  // the WinHTTP session every download shares

  std::shared_ptr<UiThreadTasks> tasks_;
};

}  // namespace gearloom
