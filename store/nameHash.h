#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "io/littleEndian.h"

// The secret that keys the hash of variable names. A script chooses its names, so with a key it
// cannot know it cannot choose names that collide in the store's index.
struct hashKey {
  std::uint64_t k0;
  std::uint64_t k1;
  friend bool operator==(const hashKey&, const hashKey&) = default;
};
// drawHashKey fills a key's bytes as they lie in memory: 16 of them, every one part of the key.
static_assert(sizeof(hashKey) == 16 && std::has_unique_object_representations_v<hashKey>);

// A key that never changes, for tests and for the benchmark build that shows what colliding names
// cost when the key is known.
inline constexpr hashKey fixedHashKey = {0x0706050403020100u, 0x0f0e0d0c0b0a0908u};

// Fills up to `size` bytes at `into` with random bytes and gives how many it filled, or -1 with
// errno set when it filled none: the contract of the getrandom system call.
using randomSource = long (*)(void* into, std::size_t size);

// The operating system's random source: getrandom, or getentropy where there is no getrandom.
long systemRandom(void* into, std::size_t size);

// A fresh key from `source`. Interrupted and short draws are taken again; when the source fails
// otherwise, the C++ library's random device draws the key instead.
hashKey drawHashKey(randomSource source = systemRandom);

// The parts of SipHash, which keyedHash puts together. The hash reads the name's bytes as
// little-endian 64-bit words on every machine, from wherever they lie, so that a name hashes alike
// on every byte order and alignment; its arithmetic is all in std::uint64_t, whatever the width
// of std::size_t.
namespace sipHash {

inline constexpr std::uint64_t rotateLeft(std::uint64_t x, int bits) {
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

}  // namespace sipHash

// SipHash-1-3 of `bytes` under `key`: a keyed hash with no known collisions that hold across keys.
// Inline, since the index hashes a name or two on most lines.
inline std::uint64_t keyedHash(std::string_view bytes, hashKey key) {
  sipHash::sipState s{key.k0 ^ 0x736f6d6570736575u, key.k1 ^ 0x646f72616e646f6du,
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
