#include "services/save_permits.h"

#include <utility>

namespace gearloom {

void SavePermits::grant(std::string path) {
  permit_ = Permit{std::move(path), clock_() + kLifetime};
}

bool SavePermits::take(std::string_view path) {
  const std::optional<Permit> permit = std::exchange(permit_, std::nullopt);
  return permit && permit->path == path && clock_() < permit->expires;
}

}  // namespace gearloom
