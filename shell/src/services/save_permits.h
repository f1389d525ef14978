#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gearloom {

// The path the member last chose in the save dialog of this process. It permits one write, the
// next one only, and only for a short while; a path the dialog never returned permits nothing,
// so a script in the page cannot pick files of its own, nor keep a chosen path for later.
class SavePermits {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kLifetime{60};

  explicit SavePermits(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  // Replaces any earlier permit.
  void grant(std::string path);
  // Whether the permit names exactly this path and is still in time, without using it up.
  bool holds(std::string_view path) const;
  // Uses up the permit, whatever the path: true only when it names exactly this path in time.
  bool take(std::string_view path);
  // A write that failed before it could take the permit drops it all the same.
  void drop() { permit_.reset(); }

 private:
  struct Permit {
    std::string path;
    std::chrono::steady_clock::time_point expires;
  };

  Clock clock_;
  std::optional<Permit> permit_;
};

}  // namespace gearloom
