#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why a script ended before its last line, for the diagnostic that main writes to stderr.
struct scriptStop {
  std::uint64_t lineNumber;  // from 1
  std::size_t column;        // from 1, in bytes of `line`: where the offending word starts
  std::string reason;
  std::string line;  // the line as written, without its line feed
};

// What a statement or a run hands back: nothing when it went on to the end, else the stop.
using stopOrNone = std::optional<scriptStop>;
