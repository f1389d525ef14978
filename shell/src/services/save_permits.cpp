/*
 * Holds at most one path permit, which expires sixty seconds after grant by the injected clock.
 */
#include "services/save_permits.h"

#include <utility>

namespace gearloom {

void SavePermits::grant(std::string path) {
  permit_ = Permit{std::move(path), clock_() + kLifetime};
}

bool SavePermits::holds(std::string_view path) const {
  return permit_ && permit_->path == path && clock_() < permit_->expires;
}

bool SavePermits::take(std::string_view path) {
  const bool held = holds(path);
  // The permit is reset even when the path does not match, so a wrong guess also spends it.
  permit_.reset();
  return held;
}

}  // namespace gearloom
