// The raw-command request as the internal origin receives it: a method line, the percent-encoded
// command name, header lines until an empty line, then the body. A call admitted with its body's
// size is dispatched through the registry like the host does, and its answer is made into the
// HTTP reply.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/raw_command.h"
#include "fuzzed_shell.h"

namespace {

std::string_view takeLine(std::string_view& input) {
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gearloom;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view method = takeLine(input);
  const std::string_view encodedCommand = takeLine(input);
  Headers headers;
  for (std::string_view line = takeLine(input); !line.empty(); line = takeLine(input)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string value(line.substr(colon + 1));
    value.erase(0, value.find_first_not_of(' '));
    headers.insert_or_assign(std::string(line.substr(0, colon)), std::move(value));
  }
  auto prepared = prepareRawCommand(method, encodedCommand, std::move(headers));
  if (auto* refused = std::get_if<HttpReply>(&prepared)) {
    if (refused->status < 400) std::abort();
    return 0;
  }
  auto& command = std::get<RawCommand>(prepared);
  fuzzing::FuzzedShell shell;
  const Caller caller{"main", testing::kPackagedPage, command.token};
  // Judged before the body is read, then read up to the admitted size, as the hosts do.
  const auto admitted = shell.registered().shell.admitsBody(caller, command.call,
                                                            declaredBodySize(command.call.headers));
  if (!admitted) {
    if (refusalFor(admitted.failure()).status < 400) std::abort();
    return 0;
  }
  if (input.size() > *admitted) {
    (void)refusalFor(shell.registered().shell.bodyOverran(command.call));
    return 0;
  }
  command.call.body = CallBody(std::vector<std::uint8_t>(input.begin(), input.end()));
  auto answers = std::make_shared<int>(0);
  shell.registered().shell.answer(caller, std::move(command.call),
                                  [answers](const CommandResult& result) {
                                    if (++*answers > 1) std::abort();
                                    (void)replyFor(result);
                                  });
  return 0;
}
