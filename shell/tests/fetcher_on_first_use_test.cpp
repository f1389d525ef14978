/*
 * Checks that FetcherOnFirstUse builds its wrapped fetcher only when the first GET arrives, and
 * then sends every later GET to that same fetcher.
 */
#include "host/fetcher_on_first_use.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gearloom {
namespace {

// Counts the fetchers made and answers each GET with what it was asked, through the fetcher that
// took it.
class CountingFetcher : public HttpFetcher {
 public:
  // Counts the fetchers built so far. The test resets it to zero, so each instance's number is its
  // order of construction.
  static inline int made = 0;

  CountingFetcher() : number_(++made) {}

  void get(std::string_view url, std::string_view authorization, const FetchLimits& limits,
           FetchDone done) override {
    // Reports the call as a Failure string, so the test can read back which fetcher answered, with
    // what URL, authorization and answer limit.
    done(Failure{std::to_string(number_) + " " + std::string(url) + " " +
                 std::string(authorization) + " " + std::to_string(limits.answer.count())});
  }

 private:
  int number_;
};

TEST(FetcherOnFirstUseTest, MakesOneFetcherAtTheFirstGetAndHandsItEveryGet) {
  CountingFetcher::made = 0;
  FetcherOnFirstUse<CountingFetcher> fetcher;
  // Constructing the wrapper alone must leave the count at zero.
  EXPECT_EQ(CountingFetcher::made, 0) << "a start without a download makes no fetcher";

  std::vector<std::string> answers;
  const auto record = [&answers](Result<FetchedResponse> answer) {
    answers.push_back(answer.error());
  };
  fetcher.get("http://club/a", "Bearer x", FetchLimits{.answer = std::chrono::milliseconds(5)},
              record);
  // Default FetchLimits shows up as 20000 in the answer, next to the 5 passed explicitly above.
  fetcher.get("http://club/b", "", FetchLimits{}, record);

  // One fetcher served both GETs: each recorded answer begins with "1".
  EXPECT_EQ(CountingFetcher::made, 1);
  EXPECT_EQ(answers,
            (std::vector<std::string>{"1 http://club/a Bearer x 5", "1 http://club/b  20000"}));
}

}  // namespace
}  // namespace gearloom
