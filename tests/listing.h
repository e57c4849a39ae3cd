#pragma once
#include <string>
#include <vector>

#include "io/writer.h"
#include "store/memory.h"

// The bytes of a store's listing of `lines` (each `name:value`), its count worked out here.
inline std::string listing(const std::vector<std::string>& lines) {
  std::string bytes = "\n----------------\nDump [" + std::to_string(lines.size()) + "]\n";
  for (const std::string& line : lines) bytes.append(line).append("\n");
  return bytes + "----------------\n";
}

// The listing of a store that holds nothing.
inline const std::string emptyListing = listing({});

// The bytes that `vars` writes when it lists itself, to compare with listing()'s.
inline std::string listingOf(const memory& vars) {
  std::string bytes;
  writer out(bytes);
  vars.dump(out);
  return bytes;
}
