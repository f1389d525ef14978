#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace gearloom {

// What ends a body the shell saves, beyond the fetcher's limits on silence: an overall deadline,
// a minimum rate over each stretch of time once bytes flow (a server that sends a byte now and then
// never falls silent), and the size the server announced, past which it is filling the disk.
// The size counts from the first byte; the deadline and the rate only once the member has chosen a
// place: until then reading stops whenever enough is held in memory, and the time the member takes
// is not the server's.
class TransferWatch {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::minutes kDeadline{60};
  static constexpr std::chrono::seconds kRateStretch{30};
  static constexpr std::uint64_t kLeastBytesPerSecond = 1024;
  // A body whose size nobody announced is still not allowed to fill a disk.
  static constexpr std::uint64_t kMostUnannouncedBytes = 4ULL << 30;

  // The most bytes to accept: the body's length when the server gave one, else the size announced
  // beforehand (the granule's) with room for the server's mark, else the fixed ceiling.
  static std::uint64_t capFor(std::optional<std::uint64_t> contentLength,
                              std::optional<std::uint64_t> announced);

  TransferWatch(std::uint64_t cap, Clock clock = std::chrono::steady_clock::now);

  // The member has chosen a place: the deadline and the rate count from now on.
  void startClock();
  // Counts a chunk; the reason to end the transfer, if there is one.
  std::optional<std::string> count(std::uint64_t bytes);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;

  std::uint64_t cap_;
  Clock clock_;
  std::optional<TimePoint> started_;
  std::uint64_t total_ = 0;
  std::optional<TimePoint> stretchStarted_;
  std::uint64_t stretchBytes_ = 0;
};

}  // namespace gearloom
