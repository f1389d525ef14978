#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/downloads/http_fetch.h"

namespace gearloom {

class DesktopShell;

// The platform's HTTP client narrowed to the club server: the shell, not the page, holds the
// server's origin and the member's token, so a page script can neither send the token elsewhere
// nor read another site's answers past the browser's cross-origin rules.
class ClubFetcher {
 public:
  explicit ClubFetcher(HttpFetcher& fetcher) : fetcher_(fetcher) {}

  // The member's server address, as the page stores it. A new origin forgets the token, which
  // belongs to a sign-in at the old one; an address that is not http(s) leaves no server at all.
  Status setServer(std::string_view address);
  // The signed-in member's token, or none once signed out.
  void setToken(std::optional<std::string> token) { token_ = std::move(token); }

  // A GET of `url` with the member's token; refused unless `url` is on the club server.
  void get(std::string_view url, const FetchLimits& limits, HttpFetcher::FetchDone done);
  // The Authorization header for a request to `url` (empty when signed out); refused unless `url`
  // is on the club server.
  Result<std::string> authorizationFor(std::string_view url) const;

 private:
  HttpFetcher& fetcher_;
  std::optional<std::string> origin_;
  std::optional<std::string> token_;
};

// `club.server` (`address`) and `club.token` (`token`, null on sign-out): what the page tells the
// shell about the member's server and sign-in.
void registerClubFetcher(DesktopShell& shell, std::shared_ptr<ClubFetcher> club);

}  // namespace gearloom
