#include "services/file_write.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>

#include "services/file_descriptor.h"

namespace gearloom {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

Result<std::string> percentDecode(std::string_view encoded) {
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded.push_back(encoded[i]);
      continue;
    }
    if (i + 2 >= encoded.size()) return Failure{"incomplete percent-encoding"};
    const int high = hexValue(encoded[i + 1]);
    const int low = hexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return Failure{"invalid percent-encoding"};
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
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
