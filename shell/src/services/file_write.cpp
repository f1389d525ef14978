/*
 * Saves a file by writing into a hidden, randomly named file in the target's folder, and moves it
 * over the target only after every write and the close succeed. abandon, which the destructor also
 * runs, closes the file and removes the temporary unless finish already cleared its path.
 * writeFile runs create, append and finish for one buffer.
 */
#include "services/file_write.h"

#include <array>
#include <span>
#include <utility>

#include "os/random_token.h"

namespace gearloom {
namespace {

Failure fileFailure(std::string_view action, const std::string& path, const std::string& reason) {
  return Failure{"failed to " + std::string(action) + " file \"" + path + "\": " + reason};
}

// A hidden name of its own in the target's folder: the same file system, so the final move is
// one step, and short, so that it fits wherever the target's name fits.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  // Eight random bytes give sixteen hex digits, so the name is ".gearloom-", then sixteen digits,
  // then ".part".
  std::array<std::uint8_t, 8> bytes{};
  fillWithRandomBytes(bytes);
  std::string name = ".gearloom-";
  for (const std::uint8_t byte : bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    name += {kDigits[byte >> 4], kDigits[byte & 15]};
  }
  return target.parent_path() / pathFromUtf8(name + ".part");
}

}  // namespace

Result<SavedFile> SavedFile::create(std::string path) {
  const std::filesystem::path target = pathFromUtf8(path);
  // A path that ends in a separator, such as "dir/", has no file name, so it is refused before
  // anything is created.
  if (!target.has_filename()) return fileFailure("open", path, "not a file name");
  std::filesystem::path temporary = temporaryBeside(target);
  auto opened = WritableFile::open(temporary, {.mustBeNew = true});
  if (!opened) return fileFailure("open", path, opened.error());
  return SavedFile(std::move(path), std::move(temporary), std::move(opened).value());
}

// Clearing the moved-from temporary path keeps its destructor from removing the file that the new
// owner is writing.
SavedFile::SavedFile(SavedFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      file_(std::move(other.file_)) {}

SavedFile::~SavedFile() {
  abandon();
}

Status SavedFile::append(std::span<const std::uint8_t> bytes) {
  if (auto written = file_.writeAll(std::as_bytes(bytes)); !written) {
    return fileFailure("write", path_, written.error());
  }
  return Done{};
}

Status SavedFile::finish() {
  if (auto closed = file_.close(); !closed) return fileFailure("write", path_, closed.error());
  if (auto moved = replaceFile(temporary_, pathFromUtf8(path_)); !moved) {
    return fileFailure("replace", path_, moved.error());
  }
  // The path is cleared only after the move succeeds, so after a failed finish, abandon still
  // removes the temporary file.
  temporary_.clear();
  return Done{};
}

void SavedFile::abandon() {
  (void)file_.close();
  if (temporary_.empty()) return;
  (void)removeFileIfPresent(std::exchange(temporary_, {}));
}

Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto created = SavedFile::create(path);
  if (!created) return created.failure();
  SavedFile& file = created.value();
  Status written = file.append(bytes);
  if (written) written = file.finish();
  return written;
}

}  // namespace gearloom
