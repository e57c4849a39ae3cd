#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "io/littleEndian.h"

class valueObject;

// The variables found lately by short names, each under its name's bytes: a lookup that finds its
// name here hashes nothing and probes nothing. A name of 1 to 7 bytes is known by one number, its
// bytes and its length, so an entry holds that number and the variable, and finding one is a
// single comparison.
//
// The table is small, direct-mapped and unkeyed: names that fall on one entry take it from each
// other, and the one not held is found through the keyed index, as it would be without the table.
// Names chosen to fall on one entry therefore cost one look here each, never a longer search.
// Variables are never removed and the first one of a name stays the first, so what an entry holds
// stays true.
class recentNames {
 public:
  // A name of 1 to 7 bytes as one number: its bytes, the first lowest, and its length in the top
  // byte, so that no two names share one; 0 for any other name, which is never held.
  static std::uint64_t keyOf(std::string_view name) {
    if (name.size() - 1 >= 7) return 0;
    return littleEndianTail(name.data(), name.size()) | lengthByte(name.size());
  }
  // The same for a name of which `readable` bytes from its start may be read: with eight of them,
  // the bytes are read as one word, those past the name masked off.
  static std::uint64_t keyOf(std::string_view name, std::size_t readable) {
    if (name.size() - 1 >= 7) return 0;
    if (readable < 8) return keyOf(name);
    const std::uint64_t bytes =
        littleEndianWord(name.data()) & (~std::uint64_t{0} >> (64 - 8 * name.size()));
    return bytes | lengthByte(name.size());
  }

  // The variable held under `key`, nullptr when there is none (and for the key 0).
  valueObject* find(std::uint64_t key) const {
    const entry& held = table[slotOf(key)];
    return held.key == key ? held.variable : nullptr;
  }
  // Holds `variable`, the first of its name, under the name's key; nothing for the key 0.
  void remember(std::uint64_t key, valueObject* variable) {
    if (key != 0) table[slotOf(key)] = {key, variable};
  }
  // Room for the names of a store that holds `names` variables: twice as many entries, from 16 up
  // to 4,096, so that a small script's store keeps a small table. A table that grows starts empty;
  // where there is no memory for a larger one, it stays as it is.
  void fitTo(std::size_t names) {
    if (2 * names <= (std::size_t{1} << entryBits) || entryBits == mostEntryBits) return;
    const int bits = std::min(mostEntryBits, static_cast<int>(std::bit_width(2 * names - 1)));
    std::unique_ptr<entry[]> larger(new (std::nothrow) entry[std::size_t{1} << bits]);
    if (larger == nullptr) return;
    table = std::move(larger);
    entryBits = bits;
  }

 private:
  static constexpr int fewestEntryBits = 4;
  static constexpr int mostEntryBits = 12;  // 4,096 entries, 64 KiB with 8-byte pointers

  struct entry {
    std::uint64_t key = 0;
    valueObject* variable = nullptr;  // nullptr while the key is 0
  };

  static constexpr std::uint64_t lengthByte(std::size_t size) { return std::uint64_t{size} << 56; }
  // The entry of a key: its top bits once multiplied by an odd number, which every bit of the key
  // moves.
  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> (64 - entryBits));
  }

  std::unique_ptr<entry[]> table = std::make_unique<entry[]>(std::size_t{1} << fewestEntryBits);
  int entryBits = fewestEntryBits;
};
