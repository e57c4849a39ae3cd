#include "store/nameHash.h"

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy
#else
#include <sys/random.h>  // getrandom
#endif

#include <cerrno>
#include <limits>
#include <random>

// Two draws of the random device, of at least 32 random bits each, make a 64-bit half of the key.
static_assert(std::numeric_limits<std::random_device::result_type>::digits >= 32);

long systemRandom(void* into, std::size_t size) {
#ifdef __EMSCRIPTEN__
  // Its C library has no getrandom; getentropy fills up to 256 bytes in one call, or fails.
  if (size > 256) size = 256;
  return getentropy(into, size) == 0 ? static_cast<long>(size) : -1;
#else
  return getrandom(into, size, 0);
#endif
}

hashKey drawHashKey(randomSource source) {
  hashKey key{};
  auto* into = reinterpret_cast<unsigned char*>(&key);
  std::size_t filled = 0;
  while (filled < sizeof key) {
    const long got = source(into + filled, sizeof key - filled);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;  // no such system call, or no entropy to be had: the random device draws the key
    }
  }
  if (filled < sizeof key) {
    std::random_device device;
    key.k0 = (std::uint64_t{device()} << 32) | device();
    key.k1 = (std::uint64_t{device()} << 32) | device();
  }
  return key;
}
