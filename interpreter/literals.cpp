// Deciding what a value token is, and the values of the literals.
#include <cstdint>

#include "interpreter/scripter.h"

valueToken scripter::readValue(std::string_view token) {
  if (token.empty()) return {nameToken};
  const char first = token.front();
  if (first == '"') return {token.back() == '"' ? stringLiteral : nameToken};
  // Only the plain decimal form counts: 007, +7 and -0 read as numbers elsewhere, but they are no
  // integers here, and neither is anything past 32 bits. Most names stop at their first byte,
  // which is no digit.
  const bool negative = first == '-';
  const std::string_view digits = token.substr(negative ? 1 : 0);
  constexpr std::size_t mostDigits = 10;  // as many as 2147483647 has
  if (digits.empty() || digits.size() > mostDigits) return {nameToken};
  std::int64_t value = 0;  // ten digits fit in 64 bits, past 32 bits too
  for (const char c : digits) {
    const auto digit = static_cast<unsigned char>(c - '0');
    if (digit > 9) return {nameToken};
    value = value * 10 + digit;
  }
  const bool plain = digits.front() != '0' || (digits.size() == 1 && !negative);
  const std::int64_t largest = std::int64_t{2147483647} + (negative ? 1 : 0);
  if (!plain || value > largest) return {nameToken};
  return {integerLiteral, static_cast<std::int32_t>(negative ? -value : value)};
}

int scripter::getTarkenType(std::string_view token) { return readValue(token).tokenClass; }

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
