/*
 * Parses the page's posted JSON text into a command call, a token and a reply id; only a string
 * command is required.
 */
#include "bridge/invoke_message.h"

namespace gearloom {

Result<InvokeMessage> parseInvokeMessage(std::string_view text) {
  // With exceptions off, unparsable text yields a discarded value that is not an object, so every
  // field lookup gives null and the call is reported malformed.
  const Json message = Json::parse(text, nullptr, false);
  const auto field = [&message](const char* key) -> const Json* {
    if (!message.is_object()) return nullptr;
    const auto found = message.find(key);
    return found == message.end() ? nullptr : &*found;
  };
  const Json* command = field("command");
  if (!command || !command->is_string()) return Failure{"malformed command call"};

  InvokeMessage parsed{.call = {.name = command->get<std::string>()}};
  // A missing or null args leaves the default empty object.
  if (const Json* args = field("args"); args && !args->is_null()) parsed.call.args = *args;
  // A token of any other type is ignored and stays empty.
  if (const Json* token = field("token"); token && token->is_string()) {
    parsed.token = token->get<std::string>();
  }
  if (const Json* id = field("id")) parsed.id = *id;
  return parsed;
}

}  // namespace gearloom
