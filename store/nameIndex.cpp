// slots.size() is zero or a power of two, and used <= slots.size() / 2, so every probe ends at
// an empty slot. A name's slot is the first free one from its hash onwards at the time it was
// inserted; nothing is ever removed, so a probe that meets an empty slot has seen every match.
#include "store/nameIndex.h"

std::uint32_t nameIndex::hash(std::string_view name) {
  // FNV-1a over the bytes, then a finalizer that spreads them over all bits, since the slot is
  // taken from the low bits.
  std::uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

void nameIndex::grow() {
  std::vector<slot> larger(slots.empty() ? 16 : slots.size() * 2);
  const std::size_t mask = larger.size() - 1;
  for (const slot& s : slots) {
    if (s.position == absent) continue;
    std::size_t i = s.hash & mask;
    while (larger[i].position != absent) i = (i + 1) & mask;
    larger[i] = s;
  }
  slots.swap(larger);
}
