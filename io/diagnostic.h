#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The two lines that show where on its line a diagnostic points, as compilers show them:
//     3 |   set y 7
//       |         ^
// `column` counts bytes from 1 in `line`, the line as written without its line feed; a trailing
// carriage return is not shown. A tab stays a tab in both lines and a valid UTF-8 character
// stays as it is, so the caret lines up in a terminal; other bytes that do not print are shown
// as \xHH. A long line is cut to a window around the caret, marked by "..." at each cut end.
std::string showColumn(std::uint64_t lineNumber, std::string_view line, std::size_t column);

// `word` in double quotes, safe for a terminal and cut to a sensible length with "...".
std::string quoteWord(std::string_view word);

// Script text made safe for a terminal.
std::string escapeForTerminal(std::string_view text);
