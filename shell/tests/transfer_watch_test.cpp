/*
 * Tests TransferWatch, which counts a download's bytes against a size cap, a least rate and an
 * overall deadline. FakeTime hands the watch a clock that reads a field the test moves forward, so
 * no real time passes. count returns nothing while every limit holds and a reason text once one is
 * crossed. The rate and the deadline only apply after startClock, while the cap applies from
 * construction.
 */
#include "services/downloads/transfer_watch.h"

#include <gtest/gtest.h>

namespace gearloom {
namespace {

using std::chrono::seconds;

// The clock captures `this`, so the FakeTime must outlive any watch built from it.
struct FakeTime {
  std::chrono::steady_clock::time_point now{};
  TransferWatch::Clock clock() {
    return [this] { return now; };
  }
};

TEST(TransferWatchTest, ACapIsTheLengthOrTheAnnouncedSizeWithRoomForTheMark) {
  // An exact length wins even when a size is also announced: 500 with 100 announced gives 500.
  EXPECT_EQ(TransferWatch::capFor(500, 100), 500u);
  // With only an announced size, the cap is that size plus 100 plus 64 KiB of slack: 6400 + 100 +
  // 65536 = 72036.
  EXPECT_EQ(TransferWatch::capFor(std::nullopt, 6400), 6400u + 100 + 64 * 1024);
  EXPECT_EQ(TransferWatch::capFor(std::nullopt, std::nullopt),
            TransferWatch::kMostUnannouncedBytes);

  FakeTime time;
  TransferWatch watch(10, time.clock());
  // A cap of 10 takes exactly 10 bytes; the eleventh byte is refused.
  EXPECT_FALSE(watch.count(10));
  EXPECT_EQ(watch.count(1), "the server sent more than the announced 10 bytes");
}

TEST(TransferWatchTest, AServerSendingAByteNowAndThenIsCutOffAfterOneStretch) {
  FakeTime time;
  TransferWatch watch(1 << 20, time.clock());
  watch.startClock();
  // The wait for the first bytes does not count against the rate.
  time.now += seconds(19);
  EXPECT_FALSE(watch.count(1));
  time.now += seconds(19);
  EXPECT_FALSE(watch.count(1));
  time.now += seconds(19);
  // The first byte arrives 19 s after startClock and this one 38 s after it, with only 3 bytes in
  // all, far below 1024 a second.
  EXPECT_EQ(watch.count(1), "the server sent fewer than 1024 bytes a second");
}

TEST(TransferWatchTest, ASteadyTransferRunsUntilItsDeadline) {
  FakeTime time;
  TransferWatch watch(TransferWatch::kMostUnannouncedBytes, time.clock());
  watch.startClock();
  // Exactly the least rate for each 30-second step, so only the deadline can stop this transfer.
  const auto perStretch = TransferWatch::kLeastBytesPerSecond * 30;
  // Counts at every 30-second mark up to and including the deadline; the step after the loop is
  // the first to pass it.
  for (auto spent = seconds(0); spent + seconds(30) <= TransferWatch::kDeadline;
       spent += seconds(30)) {
    time.now += seconds(30);
    ASSERT_FALSE(watch.count(perStretch)) << spent.count();
  }
  time.now += seconds(30);
  EXPECT_EQ(watch.count(perStretch), "the transfer took longer than its time limit");
}

TEST(TransferWatchTest, TheTimeBeforeThePlaceIsChosenCountsOnlyItsBytes) {
  FakeTime time;
  TransferWatch watch(3000, time.clock());
  // A byte now and then, for longer than the deadline, while the member chooses.
  for (int i = 0; i < 130; ++i) {
    time.now += seconds(30);
    ASSERT_FALSE(watch.count(1)) << i;
  }
  watch.startClock();
  time.now += seconds(30);
  EXPECT_FALSE(watch.count(1)) << "the first stretch starts with the first bytes after choosing";
  time.now += seconds(30);
  EXPECT_EQ(watch.count(1), "the server sent fewer than 1024 bytes a second");

  // This watch never calls startClock.
  TransferWatch capped(100, time.clock());
  EXPECT_FALSE(capped.count(100));
  EXPECT_EQ(capped.count(1), "the server sent more than the announced 100 bytes")
      << "the size counts before the choice too";
}

}  // namespace
}  // namespace gearloom
