#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "os/platform_file.h"
#include "result.h"

namespace gearloom {

// A file being saved: created, or emptied when it already exists, then written in one or more
// pieces. Failures name the path.
class SavedFile {
 public:
  static Result<SavedFile> create(std::string path);

  Status append(std::span<const std::uint8_t> bytes);
  // Closes now, so that a failed close (a full disk on some file systems) is reported.
  Status finish();
  // Closes and removes the file: a half-written file would pass for the whole one.
  void abandon();

  const std::string& path() const { return path_; }

 private:
  SavedFile(std::string path, WritableFile file) : path_(std::move(path)), file_(std::move(file)) {}

  std::string path_;
  WritableFile file_;
};

// Saves all bytes and closes the file before answering; nothing is left after a failure.
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace gearloom
