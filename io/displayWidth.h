#pragma once

// The columns a code point takes in a terminal: 0, 1 or 2. Zero for marks (General_Category Mn
// and Me), format characters (Cf, but U+00AD SOFT HYPHEN takes 1), the Hangul medial vowels and
// final consonants U+1160..U+11FF and U+200B; two for East_Asian_Width W and F (CJK, fullwidth
// forms, most emoji); one for the rest, controls included, though those are never shown raw.
// From the Unicode data, the same in every locale.
int displayWidth(char32_t codePoint);
