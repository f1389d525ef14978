/*
 * Fills the buffer from getrandom, looping because a call may return fewer bytes than asked and
 * retrying after EINTR. Any other error ends the process.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fatal.h"
#include "os/random_token.h"

namespace gearloom {

void fillWithRandomBytes(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = getrandom(bytes.data(), bytes.size(), 0);
    if (count < 0) {
      if (errno == EINTR) continue;
      fatalError(std::string("no random source for the bridge token: ") + std::strerror(errno));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

}  // namespace gearloom
