/*
 * Implements the platform file operations with Win32 handles and reports failures with the
 * system's text for GetLastError. WritableFile stores its HANDLE as an integer, where -1, the
 * integer form of INVALID_HANDLE_VALUE, marks a closed file. ReadHandle closes the handle used for
 * reading. Permissions are left to what the containing folder passes on.
 */
#include "os/platform_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "os/win32/wide_text.h"

// The user-only promise rests on the per-user folders' inherited access rules: the files live
// below %LOCALAPPDATA%, which only the user (and the system's administrators) can open.
namespace gearloom {
namespace {

Failure lastErrorFailure() {
  return Failure{systemErrorText(GetLastError())};
}

// Both codes mean there is no file: the first when the file is missing, the second when a folder
// on the way is missing too.
bool isMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

HANDLE handleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// Owns a handle that is only read from.
class ReadHandle {
 public:
  explicit ReadHandle(HANDLE handle) : handle_(handle) {}
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;
  ~ReadHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

Result<WritableFile> WritableFile::open(const std::filesystem::path& path, const FileOpening& how) {
  // FILE_SHARE_READ lets others read the file while it is being written, but no one else may write
  // to it or delete it meanwhile.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  how.mustBeNew ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastErrorFailure();
  return WritableFile(reinterpret_cast<std::intptr_t>(handle));
}

WritableFile::WritableFile(WritableFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

WritableFile::~WritableFile() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
}

Status WritableFile::writeAll(std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so a large span goes out in pieces of at most 1 GiB (2^30
    // bytes), and `written` advances the span past each piece.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handleOf(handle_), bytes.data(), chunk, &written, nullptr)) {
      return lastErrorFailure();
    }
    bytes = bytes.subspan(written);
  }
  return Done{};
}

Status WritableFile::flushToDisk() {
  if (!FlushFileBuffers(handleOf(handle_))) return lastErrorFailure();
  return Done{};
}

Status WritableFile::close() {
  if (handle_ == -1) return Done{};
  // The handle is cleared before CloseHandle runs, so the destructor does not repeat a failed
  // close.
  if (!CloseHandle(handleOf(std::exchange(handle_, -1)))) return lastErrorFailure();
  return Done{};
}

Result<std::optional<std::string>> readFileIfPresent(const std::filesystem::path& path) {
  const ReadHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    if (isMissing(GetLastError())) return std::optional<std::string>();
    return lastErrorFailure();
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    DWORD count = 0;
    // ReadFile reports the end of a synchronously opened file as success with zero bytes, which
    // ends the loop.
    if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) return lastErrorFailure();
    if (count == 0) break;
    content.append(buffer, count);
  }
  return std::optional<std::string>(std::move(content));
}

Status makeUserOnlyFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{error.message()};
  // A file at the path, or a path the check cannot examine, gives "not a folder".
  if (!std::filesystem::is_directory(folder, error)) return Failure{"not a folder"};
  return Done{};
}

Status replaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk, and
  // MOVEFILE_REPLACE_EXISTING lets it overwrite the target.
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return lastErrorFailure();
  }
  return Done{};
}

Status removeFileIfPresent(const std::filesystem::path& path) {
  if (!DeleteFileW(path.c_str()) && !isMissing(GetLastError())) return lastErrorFailure();
  return Done{};
}

}  // namespace gearloom
