// Arguments of every registered command, sent through the registry by the main window with its
// valid token and grant. Each line of the input is one call: a command name, a space, and the JSON
// text of its arguments; calls follow each other on the same shell, so a save after a dialog or a
// vault read after a write is reached too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzzed_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gearloom::fuzzing::FuzzedShell shell;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t lineEnd = input.find('\n');
    const std::string_view line = input.substr(0, lineEnd);
    input.remove_prefix(lineEnd == std::string_view::npos ? input.size() : lineEnd + 1);
    const std::size_t space = line.find(' ');
    gearloom::CommandCall call{.name = std::string(line.substr(0, space))};
    if (space != std::string_view::npos) {
      call.args = gearloom::Json::parse(line.substr(space + 1), nullptr, false);
      if (call.args.is_discarded()) continue;
    }
    shell.call(std::move(call));
  }
  return 0;
}
