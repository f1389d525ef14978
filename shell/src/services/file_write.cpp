#include "services/file_write.h"

#include <nlohmann/json.hpp>
#include <span>

#include "host/platform_file.h"

namespace gearloom {
namespace {

void readFlag(const nlohmann::json& options, const char* key, bool& flag) {
  const auto found = options.find(key);
  if (found != options.end() && found->is_boolean()) flag = found->get<bool>();
}

Failure fileFailure(std::string_view action, const std::string& path, const std::string& reason) {
  return Failure{"failed to " + std::string(action) + " file \"" + path + "\": " + reason};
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
  auto opened = WritableFile::open(pathFromUtf8(path), {.options = options});
  if (!opened) return fileFailure("open", path, opened.error());
  WritableFile& file = opened.value();
  if (auto written = file.writeAll(std::as_bytes(bytes)); !written) {
    return fileFailure("write", path, written.error());
  }
  if (auto closed = file.close(); !closed) return fileFailure("write", path, closed.error());
  return Done{};
}

}  // namespace gearloom
