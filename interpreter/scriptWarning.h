#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A line that did nothing, or less than it says: where on the line the reason lies, and what it
// is. `line` views the script's text and lives only as long as the call that hands it over.
struct scriptWarning {
  std::uint64_t lineNumber;  // from 1
  std::size_t column;        // from 1, in bytes of `line`
  std::string message;       // script words in it are quoted and escaped (quoteWord)
  std::string_view line;     // the line as written, without its line feed
};

// Where the interpreter hands its warnings; main writes them to stderr.
using warningSink = std::function<void(const scriptWarning&)>;
