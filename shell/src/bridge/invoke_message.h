#pragma once

#include <string>
#include <string_view>

#include "bridge/command.h"

namespace gearloom {

// One `invoke` call as the page's bridge posts it: the JSON text of {token, command, args}, plus
// an `id` where the transport has no replies of its own and the answer must name its call.
struct InvokeMessage {
  std::string token;
  Json id;  // null when the page sent none
  CommandCall call;
};

// Fails with "malformed command call" for anything else; a missing token reads as empty, so the
// bridge refuses the call as not allowed.
Result<InvokeMessage> parseInvokeMessage(std::string_view text);

}  // namespace gearloom
