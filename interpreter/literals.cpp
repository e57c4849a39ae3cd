// Deciding what a value token is, and the values of the literals.
#include <charconv>

#include "interpreter/scripter.h"

namespace {

// Reads a decimal integer that must span the whole token; false when it does not or is out of
// range for 32 bits.
bool readWholeInteger(std::string_view token, std::int32_t& value) {
  const char* end = token.data() + token.size();
  auto [stop, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

int scripter::getTarkenType(std::string_view token) {
  std::int32_t value = 0;
  if (readWholeInteger(token, value)) {
    // Only the plain form counts: 007 and -0 read as numbers but do not write back the same.
    char digits[12];
    auto written = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (std::string_view(digits, static_cast<std::size_t>(written - digits)) == token) {
      return integerLiteral;
    }
  }
  if (!token.empty() && token.front() == '"' && token.back() == '"') return stringLiteral;
  return nameToken;
}

std::int32_t scripter::getInt(std::string_view token) {
  std::int32_t value = 0;
  readWholeInteger(token, value);
  return value;
}

std::string_view scripter::getStr(std::string_view token) {
  // No escapes: everything between the first and the last character is the value.
  return token.size() <= 2 ? std::string_view{} : token.substr(1, token.size() - 2);
}
