#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "io/report.h"

// A diagnostic's record, kept past the call that handed it over.
struct keptRecord {
  severity level;
  std::uint64_t lineNumber;
  std::size_t column;
  std::string message;

  bool operator==(const keptRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const keptRecord& record) {
  constexpr const char* levels[] = {"warning", "stop", "failure"};
  return out << "{" << levels[static_cast<int>(record.level)] << " " << record.lineNumber << ":"
             << record.column << " \"" << record.message << "\"}";
}

// What a report hands its sink: every record, and every byte of stderr in order.
struct recordingSink {
  void operator()(const diagnostic& record, std::string_view bytes) {
    records.push_back(
        {record.level, record.lineNumber, record.column, std::string(record.message)});
    text.append(bytes);
  }

  std::vector<keptRecord> records;
  std::string text;
};
