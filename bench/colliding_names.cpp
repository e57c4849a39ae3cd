// Prints `count` names whose hashes under the fixed key fall into the first slots of the index's
// table: every name of the script starts its probe in one small stretch, so with the fixed key
// they form one long cluster, and each lookup walks it. Usage: colliding_names COUNT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/nameHash.h"
#include "store/nameIndex.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: colliding_names COUNT\n");
    return 2;
  }
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t slots = slotsForNames(count);  // the index's size once it holds them all
  const std::uint64_t stretch = slots / 256;         // the slots the names crowd into
  std::uint64_t found = 0;
  std::string name;
  for (std::uint64_t i = 0; found < count; ++i) {
    name.assign(1, 'v').append(std::to_string(i));
    if ((keyedHash(name, fixedHashKey) & (slots - 1)) < stretch) {
      std::fwrite(name.data(), 1, name.size(), stdout);
      std::fputc('\n', stdout);
      ++found;
    }
  }
  return 0;
}
