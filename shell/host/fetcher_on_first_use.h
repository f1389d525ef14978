#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "services/downloads/http_fetch.h"

namespace gearloom {

// A platform's HTTP client made at the first download, so that a start without one costs nothing.
template <class Fetcher>
class FetcherOnFirstUse final : public HttpFetcher {
 public:
  void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
           FetchDone done) override {
    if (!fetcher_) fetcher_ = std::make_unique<Fetcher>();
    fetcher_->get(url, authorization, limits, std::move(done));
  }

 private:
  std::unique_ptr<Fetcher> fetcher_;
};

}  // namespace gearloom
