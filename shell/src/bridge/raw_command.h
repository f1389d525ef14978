#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/command.h"
#include "bridge/origin_policy.h"

namespace gearloom {

// A raw-byte command as it arrives at the internal origin: a POST to /__ipc/<command> whose body
// is the call's bytes and whose headers are its arguments.
struct RawCommand {
  CommandCall call;  // without its body, which the host reads
  std::string token;
};

// An HTTP answer of the internal origin.
struct HttpReply {
  int status;
  std::string_view contentType;
  std::string body;
};

// Checks the method and, since custom-scheme requests get no CORS preflight, that the request
// comes from the internal origin; headers are given with lower-case names. Gives the call to
// dispatch, or the answer that refuses it.
std::variant<RawCommand, HttpReply> prepareRawCommand(
    std::string_view method, std::string_view encodedCommand, Headers headers,
    HeaderlessRequests headerless = HeaderlessRequests::refused);

// The body size the request announces (Content-Length), when it announces one.
std::optional<std::uint64_t> declaredBodySize(const Headers& headers);

// 403 with the text of why the call may not be made.
HttpReply refusalFor(const Failure& refusal);

// 200 with the JSON text of the result, or 400 with the error text.
HttpReply replyFor(const CommandResult& result);

}  // namespace gearloom
