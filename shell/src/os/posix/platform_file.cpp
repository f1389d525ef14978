/*
 * Implements the platform file operations on POSIX descriptors and turns each errno into a Failure
 * carrying strerror's text. WritableFile owns a write descriptor from open() until close() or
 * destruction, and Descriptor does the same for descriptors that are only read or inspected.
 * User-only files rely on O_NOFOLLOW plus an explicit fchmod, and folders are narrowed through an
 * opened descriptor.
 */
#include "os/platform_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gearloom {
namespace {

constexpr mode_t kUserOnlyFolderMode = 0700;
constexpr mode_t kUserOnlyFileMode = 0600;

Failure systemFailure(int error) {
  return Failure{std::strerror(error)};
}

// O_TRUNC empties an existing file unless O_EXCL makes that case fail. O_CLOEXEC keeps the
// descriptor out of any child process.
int openFlags(const FileOpening& how) {
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (how.userOnly) flags |= O_NOFOLLOW;
  if (how.mustBeNew) flags |= O_EXCL;
  return flags;
}

// Owns a descriptor that is only read from or inspected.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Result<WritableFile> WritableFile::open(const std::filesystem::path& path, const FileOpening& how) {
  // 0666 lets the umask decide; for example, a umask of 022 yields 0644.
  const mode_t mode = how.userOnly ? kUserOnlyFileMode : 0666;
  WritableFile file(::open(path.c_str(), openFlags(how), mode));
  if (file.handle_ < 0) return systemFailure(errno);
  // The mode given to open() is narrowed by the umask only; fchmod pins it whatever was there.
  if (how.userOnly && ::fchmod(static_cast<int>(file.handle_), kUserOnlyFileMode) != 0) {
    return systemFailure(errno);
  }
  return file;
}

WritableFile::WritableFile(WritableFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

WritableFile::~WritableFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// write may accept fewer bytes than asked, so the loop advances past what was written and retries
// after an interrupting signal.
Status WritableFile::writeAll(std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return systemFailure(errno);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return Done{};
}

Status WritableFile::flushToDisk() {
  if (::fsync(static_cast<int>(handle_)) != 0) return systemFailure(errno);
  return Done{};
}

Status WritableFile::close() {
  if (handle_ < 0) return Done{};
  // The handle becomes -1 before close() runs, so after a failed close the destructor does not
  // close it again.
  if (::close(static_cast<int>(std::exchange(handle_, -1))) != 0) return systemFailure(errno);
  return Done{};
}

Result<std::optional<std::string>> readFileIfPresent(const std::filesystem::path& path) {
  // ENOENT gives an empty optional instead of an error. A symbolic link at the path fails with
  // ELOOP rather than being followed.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return systemFailure(errno);
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return systemFailure(errno);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return std::optional<std::string>(std::move(content));
}

Status makeUserOnlyFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // Only the parents get default permissions. The last folder comes from mkdir with 0700, and
  // EEXIST lets a folder that is already there pass through.
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return Failure{error.message()};
  if (::mkdir(folder.c_str(), kUserOnlyFolderMode) != 0 && errno != EEXIST) {
    return systemFailure(errno);
  }
  // Also when an earlier version or another program made it with a wider mode.
  const Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (handle.get() < 0) return systemFailure(errno);
  if (::fchmod(handle.get(), kUserOnlyFolderMode) != 0) return systemFailure(errno);
  return Done{};
}

Status replaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  // rename fails with EXDEV when the two paths are on different file systems.
  if (::rename(source.c_str(), target.c_str()) != 0) return systemFailure(errno);
  return Done{};
}

Status removeFileIfPresent(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return systemFailure(errno);
  return Done{};
}

}  // namespace gearloom
