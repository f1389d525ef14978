/*
 * Reads, writes and removes the user-only token file, wrapping every platform error in a message
 * that names the action and the path but never the content. A write first prepares the user-only
 * folder, then writes the whole text to a `.new` sibling, flushes and closes it, and only then
 * replaces the real file with it.
 */
#include "services/vault/token_file.h"

#include <span>
#include <utility>

#include "os/platform_file.h"

namespace gearloom {
namespace {

Failure failure(std::string_view action, const std::filesystem::path& path,
                const std::string& reason) {
  return Failure{"could not " + std::string(action) + " \"" + utf8Text(path) + "\": " + reason};
}

// Each step's failure stops the write at once; the caller then deletes the partial file.
Status writeNewFile(const std::filesystem::path& path, std::string_view token) {
  auto opened = WritableFile::open(path, {.userOnly = true});
  if (!opened) return failure("create", path, opened.error());
  WritableFile& file = opened.value();
  if (auto written = file.writeAll(std::as_bytes(std::span(token))); !written) {
    return failure("write", path, written.error());
  }
  if (auto flushed = file.flushToDisk(); !flushed) return failure("write", path, flushed.error());
  if (auto closed = file.close(); !closed) return failure("write", path, closed.error());
  return Done{};
}

}  // namespace

TokenFile::TokenFile(std::filesystem::path folder)
    : folder_(std::move(folder)), path_(folder_ / "token") {}

Result<std::optional<std::string>> TokenFile::read() const {
  auto content = readFileIfPresent(path_);
  if (!content) return failure("read", path_, content.error());
  return content;
}

Status TokenFile::write(std::string_view token) const {
  if (auto folder = makeUserOnlyFolder(folder_); !folder) {
    return failure("prepare the folder", folder_, folder.error());
  }
  auto temporary = path_;
  temporary += ".new";
  // On either failure the temporary file is removed, any error in removing it is ignored, and the
  // first error is returned.
  if (auto written = writeNewFile(temporary, token); !written) {
    (void)removeFileIfPresent(temporary);
    return written;
  }
  if (auto replaced = replaceFile(temporary, path_); !replaced) {
    (void)removeFileIfPresent(temporary);
    return failure("replace", path_, replaced.error());
  }
  return Done{};
}

Status TokenFile::remove() const {
  if (auto removed = removeFileIfPresent(path_); !removed) {
    return failure("remove", path_, removed.error());
  }
  return Done{};
}

}  // namespace gearloom
