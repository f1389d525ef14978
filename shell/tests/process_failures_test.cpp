/*
 * Tests ProcessFailures, which counts failures against a sliding one-minute window, and the
 * message shown when the failures are too many.
 */
#include "process_failures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace gearloom {
namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

TEST(ProcessFailuresTest, TheThirdFailureWithinAMinuteIsTooMany) {
  struct Case {
    const char* name;
    std::vector<milliseconds> failures;  // after the start
    std::vector<bool> tooMany;           // the answer to each
  };
  // A failure 60000 ms after another no longer shares its minute. In the two-then-three case, the
  // first two have aged out by 90000 ms, so only the third of the later burst trips the limit.
  // Once tripped, each further failure in the window also counts as too many.
  const Case cases[] = {
      {"three at once", {0ms, 0ms, 0ms}, {false, false, true}},
      {"three within the minute", {0ms, 30000ms, 59999ms}, {false, false, true}},
      {"the first a minute old", {0ms, 30000ms, 60000ms}, {false, false, false}},
      {"spread out", {0ms, 70000ms, 140000ms, 210000ms}, {false, false, false, false}},
      {"two, a pause, then three",
       {0ms, 1000ms, 90000ms, 91000ms, 92000ms},
       {false, false, false, false, true}},
      {"still too many after the limit", {0ms, 1ms, 2ms, 3ms}, {false, false, true, true}},
  };
  const auto start = ProcessFailures::Clock::time_point{} + std::chrono::hours(1);
  for (const Case& each : cases) {
    // A fresh counter per case, so no failures carry over between cases.
    ProcessFailures failures;
    for (std::size_t i = 0; i < each.failures.size(); ++i) {
      EXPECT_EQ(failures.tooManyAfter(start + each.failures[i]), each.tooMany[i])
          << each.name << ", failure " << i + 1;
    }
  }
}

TEST(ProcessFailuresTest, TheMessageNamesTheProduct) {
  EXPECT_EQ(repeatedFailuresText("Gearloom"),
            "Gearloom 的网页内容在一分钟内三次意外终止，程序将关闭。请重新打开 Gearloom。");
}

}  // namespace
}  // namespace gearloom
