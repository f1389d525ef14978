#include "services/vault/token_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include "services/file_descriptor.h"

namespace gearloom {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

Failure failure(std::string_view action, const std::filesystem::path& path, int error) {
  return Failure{"could not " + std::string(action) + " \"" + path.string() +
                 "\": " + std::strerror(error)};
}

// Creates the folder (and its parents) and makes sure it is a real folder that only the user
// can enter, also when an earlier version or another program made it with a wider mode.
Status prepareFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return failure("create the folder", folder.parent_path(), error.value());
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return failure("create the folder", folder, errno);
  }
  FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (handle.get() < 0) return failure("open the folder", folder, errno);
  if (::fchmod(handle.get(), kFolderMode) != 0) return failure("protect the folder", folder, errno);
  return Done{};
}

Status writeNewFile(const std::filesystem::path& path, std::string_view token) {
  FileDescriptor file(
      ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kFileMode));
  if (file.get() < 0) return failure("create", path, errno);
  // The mode given to open() is narrowed by the umask only; fchmod pins it whatever was there.
  if (::fchmod(file.get(), kFileMode) != 0) return failure("protect", path, errno);
  if (const int error = writeAll(file.get(), std::as_bytes(std::span(token))); error != 0) {
    return failure("write", path, error);
  }
  if (::fsync(file.get()) != 0) return failure("write", path, errno);
  if (file.close() != 0) return failure("write", path, errno);
  return Done{};
}

}  // namespace

TokenFile::TokenFile(std::filesystem::path folder)
    : folder_(std::move(folder)), path_(folder_ / "token") {}

Result<std::optional<std::string>> TokenFile::read() const {
  FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return failure("open", path_, errno);
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return failure("read", path_, errno);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return std::optional<std::string>(std::move(content));
}

Status TokenFile::write(std::string_view token) const {
  if (auto folder = prepareFolder(folder_); !folder) return folder;
  auto temporary = path_;
  temporary += ".new";
  if (auto written = writeNewFile(temporary, token); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("replace", path_, error);
  }
  return Done{};
}

Status TokenFile::remove() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return failure("remove", path_, errno);
  return Done{};
}

}  // namespace gearloom
