#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

// How the file write opens its target; the defaults replace a file's whole content.
struct WriteOptions {
  bool append = false;
  bool create = true;
  bool createNew = false;
  bool truncate = true;

  bool operator==(const WriteOptions&) const = default;
};

// Reads the `options` header; a missing header or text that is not a JSON object gives the
// defaults, and each missing or non-boolean field keeps its default.
WriteOptions parseWriteOptions(std::optional<std::string_view> json);

// Writes all bytes and closes the file before answering; failures name the path.
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 const WriteOptions& options);

}  // namespace gearloom
