#pragma once
#include <string>
#include <string_view>

// The UTF-8 bytes of `points`, so that a test can write the code points it means:
// utf8(U"\U0001F468\u200D\U0001F469") rather than their bytes.
inline std::string utf8(std::u32string_view points) {
  std::string bytes;
  for (const char32_t point : points) {
    if (point < 0x80) {
      bytes += static_cast<char>(point);
    } else if (point < 0x800) {
      bytes += static_cast<char>(0xc0 | point >> 6);
      bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
      bytes += static_cast<char>(0xe0 | point >> 12);
      bytes += static_cast<char>(0x80 | (point >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else {
      bytes += static_cast<char>(0xf0 | point >> 18);
      bytes += static_cast<char>(0x80 | (point >> 12 & 0x3f));
      bytes += static_cast<char>(0x80 | (point >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (point & 0x3f));
    }
  }
  return bytes;
}
