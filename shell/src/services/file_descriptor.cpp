/*
 * Closes an owned descriptor at most once, and writes buffers whole, retrying any write that a
 * signal interrupts.
 */
#include "services/file_descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace gearloom {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::close() {
  // Sets fd_ to -1 before closing, so the destructor never closes it a second time.
  return ::close(std::exchange(fd_, -1));
}

int writeAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace gearloom
