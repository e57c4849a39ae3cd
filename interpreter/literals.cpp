// Deciding what a value token is, and the values of the literals.
#include <charconv>
#include <string>

#include "interpreter/scripter.h"
#include "io/diagnostic.h"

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

std::string scripter::literalHint(std::string_view token) {
  if (token.empty()) return {};
  if (token.front() == '\'' || token.front() == '"') {
    const std::string shown = quoted(token);
    if (token.front() == '\'') return shown + " is no string: strings take double quotes";
    return shown + (token.back() == '\'' ? " is no string: a single quote closes it"
                                         : " is no string: its quote is never closed");
  }
  // A sign and digits, and nothing else: an integer in all but its form or its range.
  const std::size_t digitsStart = token.front() == '+' || token.front() == '-' ? 1 : 0;
  const std::string_view digits = token.substr(digitsStart);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  if (token.front() == '+') return quoted(token) + " is no integer: an integer has no plus sign";
  if (digits == "0") return quoted(token) + " is no integer: zero is written 0";
  if (digits.front() == '0') {
    return quoted(token) + " is no integer: an integer has no leading zeros";
  }
  return quoted(token) + " is out of the 32-bit range of an integer";
}

std::string scripter::quoted(std::string_view word) {
  std::string shown = quoteWord(word);
  // A word that opens with a quote shows where it starts and ends by itself.
  if (!word.empty() && (word.front() == '"' || word.front() == '\'')) {
    shown = shown.substr(1, shown.size() - 2);
  }
  return shown;
}
