#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Maps a name to the first position that holds it: an open-addressing hash table with linear
// probing, kept at most half full. A slot holds only a hash and a position; the names stay with
// their owner, which `nameAt(position)` reads to confirm a match.
class nameIndex {
 public:
  static constexpr std::uint32_t absent = UINT32_MAX;

  // The position recorded for `name`, or `absent`.
  template <class NameAt>
  std::uint32_t find(std::string_view name, const NameAt& nameAt) const {
    if (slots.empty()) return absent;
    const std::uint32_t h = hash(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const slot& s = slots[i];
      if (s.position == absent) return absent;
      if (s.hash == h && nameAt(s.position) == name) return s.position;
    }
  }

  // Records `position` for `name` unless the name is already there: the first one stays.
  template <class NameAt>
  void insert(std::string_view name, std::uint32_t position, const NameAt& nameAt) {
    if ((used + 1) * 2 > slots.size()) grow();
    const std::uint32_t h = hash(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      slot& s = slots[i];
      if (s.position == absent) {
        s = {h, position};
        ++used;
        return;
      }
      if (s.hash == h && nameAt(s.position) == name) return;
    }
  }

  static std::uint32_t hash(std::string_view name);

 private:
  struct slot {
    std::uint32_t hash = 0;
    std::uint32_t position = absent;  // absent marks an empty slot
  };

  void grow();

  std::vector<slot> slots;  // empty, or a power of two in size
  std::size_t used = 0;
};
