/*
 * Limits downloads to one configured club server and adds its bearer token to them. The page sets
 * the server with `club.server` and the token with `club.token`. get checks each URL's origin
 * against the server before handing the URL and the Authorization value to the wrapped fetcher.
 */
#include "services/downloads/club_fetcher.h"

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/downloads/web_origin.h"

namespace gearloom {

Status ClubFetcher::setServer(std::string_view address) {
  std::optional<std::string> origin = webOrigin(address);
  // Any change of origin drops the token, so a token given for one server is never sent to
  // another. Setting the same origin again keeps it.
  if (origin != origin_) token_.reset();
  // An address with no http or https origin still replaces the server with none, so every later
  // get fails until a valid address is set.
  origin_ = std::move(origin);
  if (!origin_) return Failure{"not an http or https address: " + std::string(address)};
  return Done{};
}

void ClubFetcher::get(std::string_view url, const FetchLimits& limits,
                      HttpFetcher::FetchDone done) {
  const auto authorization = authorizationFor(url);
  if (!authorization) return done(authorization.failure());
  fetcher_.get(url, *authorization, limits, std::move(done));
}

Result<std::string> ClubFetcher::authorizationFor(std::string_view url) const {
  const std::optional<std::string> origin = webOrigin(url);
  if (!origin_ || origin != origin_) {
    return Failure{"the address " + std::string(url) + " is not on the club server"};
  }
  // For example, token abc gives "Bearer abc". Without a token the value is empty.
  return token_ ? "Bearer " + *token_ : std::string();
}

void registerClubFetcher(DesktopShell& shell, std::shared_ptr<ClubFetcher> club) {
  shell.addCommand({"club.server", kUnscoped,
                    [club](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      const auto address = requireString(call, "address");
                      if (!address) return reply(address.failure());
                      const Status set = club->setServer(*address);
                      reply(set ? CommandResult(Json(nullptr)) : CommandResult(set.failure()));
                    }});
  shell.addCommand({"club.token", kUnscoped,
                    [club](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      const auto token = optionalString(call, "token");
                      if (!token) return reply(token.failure());
                      club->setToken(*token);
                      reply(Json(nullptr));
                    }});
}

}  // namespace gearloom
