// Deciding what a value token is, and the values of the literals.
#include <algorithm>
#include <cstdint>

#include "interpreter/scripter.h"

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int scripter::getTarkenType(std::string_view token) {
  if (token.empty()) return nameToken;
  const char first = token.front();
  if (first == '"') return token.back() == '"' ? stringLiteral : nameToken;
  // Most tokens are names, which start with neither a digit nor a minus sign.
  if (!isDigit(first) && first != '-') return nameToken;
  // Only the plain decimal form counts: 007, +7 and -0 read as numbers elsewhere, but they are no
  // integers here, and neither is anything past 32 bits.
  const bool negative = first == '-';
  const std::string_view digits = token.substr(negative ? 1 : 0);
  constexpr std::string_view largest = "2147483647";  // and, negative, one more
  if (digits.empty() || digits.size() > largest.size()) return nameToken;
  for (const char c : digits) {
    if (!isDigit(c)) return nameToken;
  }
  const bool plain = digits.front() != '0' || (digits.size() == 1 && !negative);
  // Of ten digits, as many as the limit has, the text compares as the number does.
  const bool inRange =
      digits.size() < largest.size() || digits <= largest || (negative && digits == "2147483648");
  return plain && inRange ? integerLiteral : nameToken;
}

std::int32_t scripter::getInt(std::string_view token) {
  // Accumulated in 64 bits, where the digits of -2147483648 fit as they do not in 32.
  const bool negative = token.front() == '-';
  std::int64_t value = 0;
  for (char c : token.substr(negative ? 1 : 0)) value = value * 10 - (c - '0');
  return static_cast<std::int32_t>(negative ? value : -value);
}

std::string_view scripter::getStr(std::string_view token) {
  // No escapes: everything between the first and the last character is the value.
  return token.size() <= 2 ? std::string_view{} : token.substr(1, token.size() - 2);
}
