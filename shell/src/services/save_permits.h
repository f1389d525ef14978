#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gearloom {

// The paths the member chose in the save dialog of this process. Each one permits a single write
// (the file write, or a download's body); a path the dialog never returned permits nothing, so a
// script in the page cannot pick files of its own.
class SavePermits {
 public:
  void grant(std::string path);
  // Uses up the permit for exactly this path; false when there is none.
  bool take(std::string_view path);

 private:
  std::vector<std::string> paths_;
};

}  // namespace gearloom
