/*
 * Counts process failures over a sliding one-minute window and words the message shown when they
 * are too many.
 */
#include "process_failures.h"

namespace gearloom {

bool ProcessFailures::tooManyAfter(Clock::time_point now) {
  while (!recent_.empty() && now - recent_.front() >= kPeriod) recent_.pop_front();
  // Expired entries are dropped first, so the count covers only the minute up to now. Failures at
  // 0 s, 20 s and 50 s make the third call return true; a fourth at 70 s drops the 0 s entry and
  // leaves three.
  recent_.push_back(now);
  return recent_.size() >= kLimit;
}

std::string repeatedFailuresText(std::string_view productName) {
  return std::string(productName) + " 的网页内容在一分钟内三次意外终止，程序将关闭。请重新打开 " +
         std::string(productName) + "。";
}

}  // namespace gearloom
