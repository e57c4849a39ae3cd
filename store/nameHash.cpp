#include "store/nameHash.h"

#include <sys/random.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

constexpr std::uint64_t rotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

struct sipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = rotateLeft(v1, 13);
    v1 ^= v0;
    v0 = rotateLeft(v0, 32);
    v2 += v3;
    v3 = rotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotateLeft(v1, 17);
    v1 ^= v2;
    v2 = rotateLeft(v2, 32);
  }

  void compress(std::uint64_t word) {
    v3 ^= word;
    round();  // one compression round
    v0 ^= word;
  }
};

// Eight bytes at `bytes`, read as a little-endian number.
std::uint64_t littleEndianWord(const char* bytes) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return word;
}

// The last `size` bytes (fewer than 8) at `bytes`, read as a little-endian number.
std::uint64_t littleEndianTail(const char* bytes, std::size_t size) {
  std::uint64_t word = 0;
  for (std::size_t i = size; i-- > 0;) word = (word << 8) | static_cast<unsigned char>(bytes[i]);
  return word;
}

}  // namespace

hashKey drawHashKey() {
  hashKey key{};
  auto* into = reinterpret_cast<unsigned char*>(&key);
  std::size_t filled = 0;
  while (filled < sizeof key) {
    ssize_t got = getrandom(into + filled, sizeof key - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      break;  // no such system call: the library's random device draws the key instead
    }
  }
  if (filled < sizeof key) {
    std::random_device device;
    key.k0 = (std::uint64_t{device()} << 32) | device();
    key.k1 = (std::uint64_t{device()} << 32) | device();
  }
  return key;
}

std::uint64_t keyedHash(std::string_view bytes, hashKey key) {
  sipState s{key.k0 ^ 0x736f6d6570736575u, key.k1 ^ 0x646f72616e646f6du,
             key.k0 ^ 0x6c7967656e657261u, key.k1 ^ 0x7465646279746573u};
  const std::size_t whole = bytes.size() - bytes.size() % 8;
  for (std::size_t i = 0; i < whole; i += 8) s.compress(littleEndianWord(bytes.data() + i));
  // The last word holds the remaining bytes and, in its top byte, the length modulo 256.
  s.compress(littleEndianTail(bytes.data() + whole, bytes.size() - whole) |
             (std::uint64_t{bytes.size() & 0xff} << 56));
  s.v2 ^= 0xff;
  for (int i = 0; i < 3; ++i) s.round();  // three finalization rounds
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}
