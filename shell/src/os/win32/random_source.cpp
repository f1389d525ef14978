/*
 * Fills the buffer from the system's preferred generator in one call. A negative NTSTATUS means
 * failure and ends the process.
 */
#include <windows.h>
#include <bcrypt.h>

#include "fatal.h"
#include "os/random_token.h"

namespace gearloom {

void fillWithRandomBytes(std::span<std::uint8_t> bytes) {
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) fatalError("no random source for the bridge token");
}

}  // namespace gearloom
