/*
 * Turns a raw-byte command request into either a call to dispatch or a refusing reply, reads its
 * announced body size, and maps refusals and results to HTTP replies. prepareRawCommand checks the
 * method first, then the origin, and only then builds the call.
 */
#include "bridge/raw_command.h"

#include <charconv>

#include "bridge/command_bridge.h"
#include "bridge/origin_policy.h"
#include "bridge/percent_decode.h"

namespace gearloom {
namespace {

constexpr std::string_view kTokenHeader = "x-gearloom-token";

// Null when the header is absent; otherwise it points into the map's own string, so it is valid
// only while headers lives.
const char* headerValue(const Headers& headers, std::string_view name) {
  const auto found = headers.find(name);
  return found == headers.end() ? nullptr : found->second.c_str();
}

}  // namespace

std::variant<RawCommand, HttpReply> prepareRawCommand(std::string_view method,
                                                      std::string_view encodedCommand,
                                                      Headers headers,
                                                      HeaderlessRequests headerless) {
  auto decoded = percentDecode(encodedCommand);
  // An undecodable name is kept as it was sent, so the refusal below can still name it.
  std::string name = decoded ? std::move(decoded).value() : std::string(encodedCommand);
  if (method != "POST") return HttpReply{405, "text/plain", "commands are sent with POST"};
  if (!comesFromInternalOrigin(headerValue(headers, "origin"), headerValue(headers, "referer"),
                               headerless)) {
    return refusalFor(notAllowed(name));
  }
  const char* token = headerValue(headers, kTokenHeader);
  // The token is copied out here, before headers is moved into the call below, because token
  // points into that map.
  RawCommand command{.token = token ? token : ""};
  command.call.name = std::move(name);
  command.call.headers = std::move(headers);
  return command;
}

std::optional<std::uint64_t> declaredBodySize(const Headers& headers) {
  const char* text = headerValue(headers, "content-length");
  if (!text) return std::nullopt;
  const std::string_view digits(text);
  std::uint64_t size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  // Rejects an empty value, a sign, spaces, trailing text such as "12abc", and any value too large
  // for 64 bits.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return size;
}

HttpReply refusalFor(const Failure& refusal) {
  return HttpReply{403, "text/plain", refusal.message};
}

HttpReply replyFor(const CommandResult& result) {
  if (result) return HttpReply{200, "application/json", resultText(*result)};
  return HttpReply{400, "text/plain", result.error()};
}

}  // namespace gearloom
