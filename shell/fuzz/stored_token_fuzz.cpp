// The stored-token format as read back from the credential store or the token file: any text reads
// as some copy, and a copy written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/vault/stored_token.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gearloom::decodeStoredToken;
  using gearloom::encodeStoredToken;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gearloom::StoredToken read = decodeStoredToken(text);
  const gearloom::StoredToken again = decodeStoredToken(encodeStoredToken(read));
  if (again.stamp != read.stamp || again.token != read.token) std::abort();
  return 0;
}
