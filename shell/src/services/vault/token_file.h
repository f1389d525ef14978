#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

// The fallback home of the remembered token when no credential store answers: one file that only
// the user can read (0600), in a folder that only the user can enter (0700). Error texts name the
// file, never its content.
class TokenFile {
 public:
  explicit TokenFile(std::filesystem::path folder);

  const std::filesystem::path& path() const { return path_; }

  // Nothing when there is no file.
  Result<std::optional<std::string>> read() const;
  // Replaces the file at once: the token is written to a new file that is then renamed over it.
  Status write(std::string_view token) const;
  // Succeeds also when there is no file.
  Status remove() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

}  // namespace gearloom
