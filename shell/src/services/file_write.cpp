#include "services/file_write.h"

#include <span>

namespace gearloom {
namespace {

Failure fileFailure(std::string_view action, const std::string& path, const std::string& reason) {
  return Failure{"failed to " + std::string(action) + " file \"" + path + "\": " + reason};
}

}  // namespace

Result<SavedFile> SavedFile::create(std::string path) {
  auto opened = WritableFile::open(pathFromUtf8(path), {});
  if (!opened) return fileFailure("open", path, opened.error());
  return SavedFile(std::move(path), std::move(opened).value());
}

Status SavedFile::append(std::span<const std::uint8_t> bytes) {
  if (auto written = file_.writeAll(std::as_bytes(bytes)); !written) {
    return fileFailure("write", path_, written.error());
  }
  return Done{};
}

Status SavedFile::finish() {
  if (auto closed = file_.close(); !closed) return fileFailure("write", path_, closed.error());
  return Done{};
}

void SavedFile::abandon() {
  (void)file_.close();
  (void)removeFileIfPresent(pathFromUtf8(path_));
}

Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto created = SavedFile::create(path);
  if (!created) return created.failure();
  SavedFile& file = created.value();
  Status written = file.append(bytes);
  if (written) written = file.finish();
  if (!written) file.abandon();
  return written;
}

}  // namespace gearloom
