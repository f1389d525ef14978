// Percent decoding of a raw command's name: any text decodes or fails, and text that holds no "%"
// decodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bridge/percent_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view encoded(reinterpret_cast<const char*>(data), size);
  const auto decoded = gearloom::percentDecode(encoded);
  if (decoded && decoded->size() > encoded.size()) std::abort();
  if (encoded.find('%') == std::string_view::npos && (!decoded || *decoded != encoded)) {
    std::abort();
  }
  return 0;
}
