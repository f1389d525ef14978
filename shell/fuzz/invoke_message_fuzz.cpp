// The bridge's invoke message as the page posts it: any text gives a call or "malformed".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/invoke_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto message = gearloom::parseInvokeMessage(text);
  if (message) {
    // What the bridge does next with a parsed call: its result text goes back to the page.
    (void)gearloom::resultText(message->call.args);
    (void)gearloom::resultText(message->id);
  }
  return 0;
}
