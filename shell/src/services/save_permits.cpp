#include "services/save_permits.h"

#include <algorithm>

namespace gearloom {

void SavePermits::grant(std::string path) {
  paths_.push_back(std::move(path));
}

bool SavePermits::take(std::string_view path) {
  const auto found = std::find(paths_.begin(), paths_.end(), path);
  if (found == paths_.end()) return false;
  paths_.erase(found);
  return true;
}

}  // namespace gearloom
