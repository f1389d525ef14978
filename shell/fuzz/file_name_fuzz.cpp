// The file-name sanitiser over any suggested name: what it leaves is a bare, visible, non-hidden
// name, and sanitising it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view suggested(reinterpret_cast<const char*>(data), size);
  const std::string bare = gearloom::bareFileName(suggested);
  for (const char c : bare) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) std::abort();
  }
  if (!bare.empty() && (bare.front() == '.' || bare.front() == ' ')) std::abort();
  if (gearloom::bareFileName(bare) != bare) std::abort();
  return 0;
}
