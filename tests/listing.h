#pragma once
#include <string>
#include <vector>

// The bytes of a store's listing of `lines` (each `name:value`), its count worked out here.
inline std::string listing(const std::vector<std::string>& lines) {
  std::string bytes = "\n----------------\nDump [" + std::to_string(lines.size()) + "]\n";
  for (const std::string& line : lines) bytes.append(line).append("\n");
  return bytes + "----------------\n";
}
