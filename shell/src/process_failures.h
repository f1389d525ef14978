#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace gearloom {

// The web view's process failures. A failed process is answered by reloading the page or
// recreating the view, unless it is the third failure within a minute: then recovering plainly
// does not help, and the program ends with a message instead of crashing in a loop.
class ProcessFailures {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kLimit = 3;
  static constexpr Clock::duration kPeriod = std::chrono::minutes(1);

  // Records a failure at `now`; true when it is the kLimit-th within kPeriod up to `now`.
  bool tooManyAfter(Clock::time_point now);

 private:
  std::deque<Clock::time_point> recent_;
};

// The first paragraph of the message shown when the failures are too many.
std::string repeatedFailuresText(std::string_view productName);

}  // namespace gearloom
