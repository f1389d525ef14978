#include "services/file_write.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>

#include "services/file_descriptor.h"

namespace gearloom {
namespace {

void readFlag(const nlohmann::json& options, const char* key, bool& flag) {
  const auto found = options.find(key);
  if (found != options.end() && found->is_boolean()) flag = found->get<bool>();
}

int openFlags(const WriteOptions& options) {
  int flags = O_WRONLY | O_CLOEXEC;
  if (options.createNew) {
    flags |= O_CREAT | O_EXCL;
  } else if (options.create) {
    flags |= O_CREAT;
  }
  if (options.append) {
    flags |= O_APPEND;
  } else if (options.truncate) {
    flags |= O_TRUNC;
  }
  return flags;
}

Failure fileFailure(std::string_view action, const std::string& path, int error) {
  return Failure{"failed to " + std::string(action) + " file \"" + path +
                 "\": " + std::strerror(error)};
}

}  // namespace

WriteOptions parseWriteOptions(std::optional<std::string_view> json) {
  WriteOptions options;
  if (!json) return options;
  const auto parsed = nlohmann::json::parse(*json, nullptr, false);
  if (!parsed.is_object()) return options;
  readFlag(parsed, "append", options.append);
  readFlag(parsed, "create", options.create);
  readFlag(parsed, "createNew", options.createNew);
  readFlag(parsed, "truncate", options.truncate);
  return options;
}

Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 const WriteOptions& options) {
  FileDescriptor file(::open(path.c_str(), openFlags(options), 0666));
  if (file.get() < 0) return fileFailure("open", path, errno);

  if (const int error = writeAll(file.get(), std::as_bytes(bytes)); error != 0) {
    return fileFailure("write", path, error);
  }
  if (file.close() != 0) return fileFailure("write", path, errno);
  return Done{};
}

}  // namespace gearloom
