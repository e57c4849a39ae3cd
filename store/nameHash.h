#pragma once
#include <cstdint>
#include <string_view>

// The secret that keys the hash of variable names. A script chooses its names, so with a key it
// cannot know it cannot choose names that collide in the store's index.
struct hashKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// A key that never changes, for tests and for the benchmark build that shows what colliding names
// cost when the key is known.
inline constexpr hashKey fixedHashKey = {0x0706050403020100u, 0x0f0e0d0c0b0a0908u};

// A fresh key from the operating system's random source.
hashKey drawHashKey();

// SipHash-1-3 of `bytes` under `key`: a keyed hash with no known collisions that hold across keys.
std::uint64_t keyedHash(std::string_view bytes, hashKey key);
