#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Script text on its way to a terminal, by two rules.
//
// escapeForTerminal, for any text bound for stderr, keeps the terminal's state its own. Shown as
// they are: printable ASCII, the backslash too, and every valid UTF-8 character but the controls
// among them: C1 (U+0080..U+009F), the bidirectional controls U+061C, U+200E, U+200F,
// U+202A..U+202E and U+2066..U+2069, the separators U+2028 and U+2029, and the byte order mark
// U+FEFF. Every other byte (C0 controls, the tab among them, DEL, each byte of such a control,
// UTF-8 that is invalid, overlong, truncated, a surrogate or past U+10FFFF) is shown as \xHH in
// lower-case hex, one escape per byte: U+202E shows as \xe2\x80\xae. What comes out passes
// through the rule unchanged, so a message can hold words already shown by the rule below.
//
// Script text, in a quoted word (quoteWord) and in the excerpt (showColumn), is shown so that
// what a reader sees tells its bytes apart: by the rule above, the tab kept in the excerpt, and
// - a backslash as \\, so that a written "\x1b" (shown \\x1b) never reads as the ESC byte (\x1b);
// - an invisible character (io/notableCharacters.h: the format characters, the spaces other
//   than U+0020, the zero-width and other default-ignorable characters such as U+200B, U+2060 and
//   the variation selectors, the Hangul fillers) as \u{hex}, its code point in lower-case hex
//   without leading zeros: "dump\u{200b}", "set\u{a0}x", "\u{3000}". The braces end the number,
//   so hex digits after it cannot run into it; it names the character, where \xHH would spell out
//   three bytes; and every escape starts with the one character that script text then doubles.
//   The characters an emoji sequence is made of (the ZWJ between two pictographs, VS16 after an
//   emoji, the tags of a flag) are shown as they are, so the emoji shows.
// The excerpt shows an invisible character in the same form as a message: the line then reads as
// the program reads it, and "set x\u{a0}= 5" under '"=" expected as the third word' shows why,
// where the raw line would look like "set x = 5".
//
// Script text is cut into extended grapheme clusters (io/graphemeCluster.h), each shown whole or
// not at all: a word's cut, the window and the caret step by clusters, never inside one. A byte
// that starts no character, and a control, is a cluster of its own. Columns: \xHH takes 4, \\ 2,
// \u{hex} 4 and its digits, a cluster shown as it is what displayWidth says of it (an emoji
// sequence 2, any other the sum of its code points), and the part of a cluster that is shown as
// it is beside an escape the same.
//
// The functions here run only for a line that is wrong; marked cold, they are kept apart from the
// code that every run takes, so that a start-up maps fewer pages of the program.

// Any text made safe for a terminal, for a diagnostic's message; tabs escaped.
[[gnu::cold]] std::string escapeForTerminal(std::string_view text);

// `word` in double quotes, shown as script text and cut after at most 32 display columns with
// "..." (never inside a cluster or an escape): for quoting script words inside messages.
// The word as a C++ literal, then what is shown:
//   quoteWord("dump\xe2\x80\x8b")  ->  "dump\u{200b}"
//   quoteWord(R"(a\x1b)")          ->  "a\\x1b"
//   quoteWord("a\x1b")            ->  "a\x1b"
[[gnu::cold]] std::string quoteWord(std::string_view word);

// The two lines that show where on its line a diagnostic points, as compilers show them:
//     3 |   set y 7
//       |         ^
// `column` counts bytes from 1 in `line`, the line as written without its line feed; the caret
// goes under the start of the cluster that holds that byte (under the byte's own escape, in a
// control escaped byte by byte), or just past the end of what is shown when the column is past
// the line. A trailing carriage return is not shown. The line is shown as script text, a tab
// staying a tab in both lines, and the caret placed by display columns. A long line is cut to a
// window of at most 120 columns, at most 60 of them before the caret (a tab reckoned at 8), that
// always holds the cluster at the caret; "..." marks each cut end.
[[gnu::cold]] std::string showColumn(std::uint64_t lineNumber, std::string_view line,
                                     std::size_t column);

// The same three, appending what they make to `out`: a diagnostic's text is built in one string.
[[gnu::cold]] void appendEscaped(std::string& out, std::string_view text);
[[gnu::cold]] void appendQuotedWord(std::string& out, std::string_view word);
[[gnu::cold]] void appendColumn(std::string& out, std::uint64_t lineNumber, std::string_view line,
                                std::size_t column);
