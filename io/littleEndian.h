#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Bytes read as little-endian numbers on every machine, from wherever they lie, so that what is
// worked out from them is alike on every byte order and alignment.

// Eight bytes make a word, and a machine is little- or big-endian: nothing here knows another.
static_assert(sizeof(std::uint64_t) == 8);
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// `count` bytes at `bytes` (at most 8) as a little-endian number. memcpy, not a cast, reads them,
// so they need not be aligned; a constant count makes it a single load where bytes are in order.
template <std::size_t count>
inline std::uint64_t littleEndianBytes(const char* bytes) {
  static_assert(count <= 8);
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
  } else {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
  }
}

inline std::uint64_t littleEndianWord(const char* bytes) { return littleEndianBytes<8>(bytes); }

// The `size` bytes (fewer than 8) at `bytes` as a little-endian number, read in pieces of 4, 2
// and 1 bytes rather than one byte at a time.
inline std::uint64_t littleEndianTail(const char* bytes, std::size_t size) {
  std::uint64_t word = 0;
  std::size_t at = 0;
  if ((size & 4) != 0) {
    word = littleEndianBytes<4>(bytes);
    at = 4;
  }
  if ((size & 2) != 0) {
    word |= littleEndianBytes<2>(bytes + at) << (8 * at);
    at += 2;
  }
  if ((size & 1) != 0) word |= littleEndianBytes<1>(bytes + at) << (8 * at);
  return word;
}
