#pragma once

#include <filesystem>
#include <string_view>

namespace gearloom {

// The per-user folders named by the application's identifier: $XDG_DATA_HOME/<identifier> and
// $XDG_CACHE_HOME/<identifier>.
struct UserFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

UserFolders userFoldersOf(std::string_view identifier);

}  // namespace gearloom
