#include "services/downloads/transfer_watch.h"

#include <utility>

namespace gearloom {
namespace {

// Room for the mark the server adds to a file after measuring it.
std::uint64_t withMarginFor(std::uint64_t size) {
  return size + size / 64 + 64 * 1024;
}

}  // namespace

std::uint64_t TransferWatch::capFor(std::optional<std::uint64_t> contentLength,
                                    std::optional<std::uint64_t> announced) {
  if (contentLength) return *contentLength;
  if (announced) return withMarginFor(*announced);
  return kMostUnannouncedBytes;
}

TransferWatch::TransferWatch(std::uint64_t cap, Clock clock)
    : cap_(cap), clock_(std::move(clock)) {}

void TransferWatch::startClock() {
  started_ = clock_();
}

std::optional<std::string> TransferWatch::count(std::uint64_t bytes) {
  total_ += bytes;
  if (total_ > cap_) {
    return "the server sent more than the announced " + std::to_string(cap_) + " bytes";
  }
  if (!started_) return std::nullopt;
  const TimePoint now = clock_();
  if (now - *started_ > kDeadline) return "the transfer took longer than its time limit";
  // The first stretch starts with the first bytes: the wait for them has a limit of its own.
  if (!stretchStarted_) stretchStarted_ = now;
  stretchBytes_ += bytes;
  const auto stretch = now - *stretchStarted_;
  if (stretch < kRateStretch) return std::nullopt;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stretch).count();
  if (stretchBytes_ < kLeastBytesPerSecond * static_cast<std::uint64_t>(seconds)) {
    return "the server sent fewer than " + std::to_string(kLeastBytesPerSecond) + " bytes a second";
  }
  stretchStarted_ = now;
  stretchBytes_ = 0;
  return std::nullopt;
}

}  // namespace gearloom
