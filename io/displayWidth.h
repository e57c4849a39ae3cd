#pragma once
#include <span>

// The columns a code point takes in a terminal: 0, 1 or 2. Zero for marks (General_Category Mn
// and Me), format characters (Cf, but U+00AD SOFT HYPHEN and the Prepended_Concatenation_Mark
// characters such as U+0600 ARABIC NUMBER SIGN, which print, take 1), the Hangul medial vowels
// and final consonants (Hangul_Syllable_Type V and T: U+1160..U+11FF, U+D7B0..U+D7FB), which join
// the consonant before them, and U+200B; two for East_Asian_Width W and F (CJK, fullwidth forms,
// most emoji); one for the rest, controls included, though those are never shown raw. From the
// Unicode data, the same in every locale.
int displayWidth(char32_t codePoint);

// The columns the code points of one grapheme cluster (io/graphemeCluster.h), or of the part of
// one that is shown as it is, take together. An emoji sequence takes 2: a pair of regional
// indicators (a flag), an emoji with Emoji_Presentation and whatever follows it in the cluster
// (modifiers, ZWJ and more emoji, tags), an emoji with VS16 (U+FE0F) after it (a keycap too), an
// Emoji_Modifier_Base with a skin-tone modifier after it, or a pictograph that a ZWJ joins to
// another. Any other cluster takes the sum of its code points' widths: a letter and its marks
// the letter's, a Hangul syllable of jamo its leading consonant's 2, a base and a spacing mark
// the two columns most terminals give them.
[[gnu::cold]] int displayWidth(std::span<const char32_t> cluster);
