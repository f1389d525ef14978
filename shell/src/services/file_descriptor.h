#pragma once

#include <cstddef>
#include <span>

namespace gearloom {

// Owns a POSIX file descriptor and closes it when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Closes now so that a failed close (a full disk on some file systems) is reported.
  int close();

 private:
  int fd_;
};

// Writes every byte, resuming after interruptions; answers 0, or the errno of the failed write.
int writeAll(int fd, std::span<const std::byte> bytes);

}  // namespace gearloom
