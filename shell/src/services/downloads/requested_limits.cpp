/*
 * Reads the page's optional `answerMs` and `idleMs` into a FetchLimits, where each may only
 * shorten its default, and the first bad value fails the whole call.
 */
#include "services/downloads/requested_limits.h"

#include <cstdint>
#include <string>
#include <utility>

#include "bridge/arguments.h"

namespace gearloom {

Result<FetchLimits> requestedLimits(const CommandCall& call) {
  FetchLimits limits;
  for (auto [key, limit] : {std::pair{"answerMs", &limits.answer}, {"idleMs", &limits.idle}}) {
    const auto found = call.args.find(key);
    if (found == call.args.end()) continue;
    // The default is the ceiling: with the default of 20000, `idleMs` 5000 is taken, while 0 or
    // 25000 is refused.
    const std::chrono::milliseconds most = *limit;
    if (!found->is_number_integer() || found->get<std::int64_t>() < 1 ||
        found->get<std::int64_t>() > most.count()) {
      return invalidArgument(call, key,
                             "expected milliseconds from 1 to " + std::to_string(most.count()));
    }
    *limit = std::chrono::milliseconds(found->get<std::int64_t>());
  }
  return limits;
}

}  // namespace gearloom
