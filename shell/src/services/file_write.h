#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "os/platform_file.h"
#include "result.h"

namespace gearloom {

// A file being saved: written in one or more pieces into a new file beside the target, which
// replaces the target in one step only once `finish` has checked every write. Until then an
// existing file at the target stays as it was; a save that is abandoned, fails or is dropped
// unfinished (the program closing) removes its temporary file. Failures name the target path.
class SavedFile {
 public:
  static Result<SavedFile> create(std::string path);

  SavedFile(SavedFile&& other) noexcept;
  SavedFile& operator=(SavedFile&&) = delete;
  ~SavedFile();

  Status append(std::span<const std::uint8_t> bytes);
  // Closes the temporary file, so that a failed close (a full disk on some file systems) is
  // reported, and moves it over the target.
  Status finish();
  // Drops what was written; the target is not touched.
  void abandon();

  const std::string& path() const { return path_; }

 private:
  SavedFile(std::string path, std::filesystem::path temporary, WritableFile file)
      : path_(std::move(path)), temporary_(std::move(temporary)), file_(std::move(file)) {}

  std::string path_;
  std::filesystem::path temporary_;  // empty once finished or abandoned
  WritableFile file_;
};

// Saves all bytes before answering, replacing the target whole; nothing changes after a failure.
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace gearloom
