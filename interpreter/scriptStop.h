#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Why a script ended before its last line, for the diagnostic that main writes to stderr.
struct scriptStop {
  std::uint64_t lineNumber;  // 1-based
  std::string reason;
};

// What a statement or a run hands back: nothing when it went on to the end, else the stop.
using stopOrNone = std::optional<scriptStop>;
