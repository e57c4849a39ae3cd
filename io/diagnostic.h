#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Script text on its way to a terminal, one rule for a message and an excerpt. Shown as they are:
// printable ASCII (the backslash too), in an excerpt the tab, and every valid UTF-8 character but
// the controls among them: C1 (U+0080..U+009F), the bidirectional controls U+061C, U+200E, U+200F,
// U+202A..U+202E and U+2066..U+2069, the separators U+2028 and U+2029, and the byte order mark
// U+FEFF. Every other byte (C0 controls, DEL, each byte of such a control, UTF-8 that is invalid,
// overlong, truncated, a surrogate or past U+10FFFF) is shown as \xHH in lower-case hex, one escape
// per byte: U+202E shows as \xe2\x80\xae. What comes out passes through the rule unchanged.
// Columns: an escape takes 4, a character what displayWidth says.
//
// The functions here run only for a line that is wrong; marked cold, they are kept apart from the
// code that every run takes, so that a start-up maps fewer pages of the program.

// Script text made safe for a terminal, for a diagnostic's message; tabs escaped.
[[gnu::cold]] std::string escapeForTerminal(std::string_view text);

// `word` in double quotes, escaped as above and cut after at most 32 display columns with "..."
// (never inside a character or an escape): for quoting script words inside messages.
[[gnu::cold]] std::string quoteWord(std::string_view word);

// The two lines that show where on its line a diagnostic points, as compilers show them:
//     3 |   set y 7
//       |         ^
// `column` counts bytes from 1 in `line`, the line as written without its line feed; the caret
// goes under that byte, or just past the end of what is shown when the column is past the line.
// A trailing carriage return is not shown. The line is escaped as above, a tab staying a tab in
// both lines, and the caret placed by display columns. A long line is cut to a window of at most
// 120 columns, at most 60 of them before the caret (a tab reckoned at 8), that always holds the
// character at the caret; "..." marks each cut end, never inside a character or an escape.
[[gnu::cold]] std::string showColumn(std::uint64_t lineNumber, std::string_view line,
                                     std::size_t column);
