#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/nameHash.h"

// `count` names, short and longer than any short-string buffer, whose hashes under the fixed key
// end in `bits` one bits: each starts its probe in the last slot of every table of up to 2^bits
// slots, so together they make one cluster that wraps round the table's end, and a probe for an
// absent name of the cluster (the next one this gives) walks all of it.
inline std::vector<std::string> collidingNames(std::size_t count, int bits) {
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = (i % 2 == 0 ? "c" : "a name far longer than a short string buffer ");
    name += std::to_string(i);
    if ((keyedHash(name, fixedHashKey) & mask) == mask) names.push_back(name);
  }
  return names;
}
