// The download service's handling of a server's answer: any status, Content-Disposition and length
// in the head, any body (broken off or not), then the page's next steps in any order: progress,
// save into the path the dialog chose, discard.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fuzzed_shell.h"

namespace {

using gearloom::CommandCall;
using gearloom::Json;

template <typename T>
std::optional<T> maybe(FuzzedDataProvider& input, T value) {
  return input.ConsumeBool() ? std::optional<T>(value) : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  gearloom::fuzzing::FuzzedShell shell;
  auto& registered = shell.registered();

  const int status = input.ConsumeIntegral<int>();
  const auto disposition = maybe(input, input.ConsumeRandomLengthString(256));
  const auto length = maybe(input, input.ConsumeIntegral<std::uint64_t>());
  const auto failAfter = maybe(input, input.ConsumeIntegralInRange<std::size_t>(0, 512));
  const std::string body = input.ConsumeRandomLengthString(512);
  const std::string steps = input.ConsumeRemainingBytesAsString();

  shell.call(CommandCall{.name = "download.start",
                         .args = {{"url", "http://club.example/api/granules/3/file"},
                                  {"authorization", "Bearer t1"}}});
  auto& requests = registered.fetcher.requests;
  if (requests.size() != 1) std::abort();
  // The head answers the start; its answer names the id every later step uses.
  requests.back().done(gearloom::FetchedResponse{
      .head = {.status = status, .contentDisposition = disposition, .contentLength = length},
      .body = std::make_shared<gearloom::testing::FakeBody>(body, failAfter)});

  const Json id = 1;
  for (const char step : steps) {
    switch (step % 4) {
      case 0:
        shell.call(CommandCall{.name = "download.progress", .args = {{"id", id}}});
        break;
      case 1:
        shell.call(
            CommandCall{.name = "dialog.save", .args = {{"options", {{"defaultPath", "x.bin"}}}}});
        break;
      case 2:
        // The path the dialog chose, or one it did not.
        shell.call(CommandCall{.name = "download.save",
                               .args = {{"id", id}, {"path", shell.chosenPath(step % 8 < 4)}}});
        break;
      default:
        shell.call(CommandCall{.name = "download.discard", .args = {{"id", id}}});
    }
  }
  return 0;
}
