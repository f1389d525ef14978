// The download service's handling of a server's answer: any status, Content-Disposition, coding
// and length in the head, any body (broken off or not), then the page's next steps in any order:
// progress, save (the dialog choosing a file beside an existing one), cancel, another dialog.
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
  const auto coding = maybe(input, input.ConsumeRandomLengthString(16));
  const auto length = maybe(input, input.ConsumeIntegral<std::uint64_t>());
  const auto announced = maybe(input, input.ConsumeIntegral<std::uint32_t>());
  const auto failAfter = maybe(input, input.ConsumeIntegralInRange<std::size_t>(0, 512));
  const std::string body = input.ConsumeRandomLengthString(512);
  const std::string steps = input.ConsumeRemainingBytesAsString();

  shell.call(CommandCall{.name = "club.server", .args = {{"address", "http://club.example"}}});
  shell.call(CommandCall{.name = "club.token", .args = {{"token", "t1"}}});
  Json args = {{"url", "http://club.example/api/granules/3/file"}};
  if (announced) args["size"] = *announced;
  shell.call(CommandCall{.name = "download.start", .args = args});
  auto& requests = registered.fetcher.requests;
  if (requests.size() != 1) std::abort();
  // The head answers the start; its answer names the id every later step uses.
  requests.back().done(gearloom::FetchedResponse{
      .head = {.status = status,
               .contentDisposition = disposition,
               .contentEncoding = coding,
               .contentLength = length},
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
        shell.call(CommandCall{.name = "download.save",
                               .args = {{"id", id}, {"name", disposition.value_or("")}}});
        break;
      default:
        shell.call(CommandCall{.name = "download.cancel", .args = {{"id", id}}});
    }
  }
  return 0;
}
