#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.h"

// The few file operations the services need, implemented once per platform (os/posix/,
// os/win32/). Failures carry the system's own text only; the callers name the file.
namespace gearloom {

// Paths travel as UTF-8 text; on Windows the native form is UTF-16, so convert explicitly.
inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A file is always created, or emptied when it exists.
struct FileOpening {
  // Readable and writable by the user alone, and never reached through a link.
  bool userOnly = false;
  // Fails when anything, a link included, is already at the path.
  bool mustBeNew = false;
};

// A file open for writing, closed when it goes out of scope.
class WritableFile {
 public:
  static Result<WritableFile> open(const std::filesystem::path& path, const FileOpening& how);

  WritableFile(WritableFile&& other) noexcept;
  WritableFile& operator=(WritableFile&&) = delete;
  ~WritableFile();

  Status writeAll(std::span<const std::byte> bytes);
  Status flushToDisk();
  // Closes now so that a failed close (a full disk on some file systems) is reported; closing
  // a closed file does nothing.
  Status close();

 private:
  explicit WritableFile(std::intptr_t handle) : handle_(handle) {}

  std::intptr_t handle_;  // the platform's descriptor or handle; -1 once closed
};

// The whole content, or nothing when there is no file. A link is never followed.
Result<std::optional<std::string>> readFileIfPresent(const std::filesystem::path& path);

// Creates the folder (and its parents) so that only the user can enter it, also narrowing a
// folder that already exists.
Status makeUserOnlyFolder(const std::filesystem::path& folder);

// Renames `source` over `target` in one step.
Status replaceFile(const std::filesystem::path& source, const std::filesystem::path& target);

// Succeeds also when there is no file.
Status removeFileIfPresent(const std::filesystem::path& path);

}  // namespace gearloom
