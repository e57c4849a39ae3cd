#include "store/nameHash.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

hashKey drawHashKey() {
  hashKey key{};
  auto* into = reinterpret_cast<unsigned char*>(&key);
  std::size_t filled = 0;
#ifdef __EMSCRIPTEN__
  // The browser build's C library has no getrandom; its getentropy draws from the browser's crypto.
  if (getentropy(into, sizeof key) == 0) {
    filled = sizeof key;
  }
#else
  while (filled < sizeof key) {
    ssize_t got = getrandom(into + filled, sizeof key - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;  // no such system call: the library's random device draws the key instead
    }
  }
#endif
  if (filled < sizeof key) {
    std::random_device device;
    key.k0 = (std::uint64_t{device()} << 32) | device();
    key.k1 = (std::uint64_t{device()} << 32) | device();
  }
  return key;
}
