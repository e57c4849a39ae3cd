#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

// What the program says on stderr, in one place: its diagnostics, their form, and the cap on
// warnings. Each diagnostic reaches a sink twice over, as a record that a reader can use without
// parsing anything and as the bytes that stderr shows for it. Script text in both is made safe for
// a terminal (escapeForTerminal, quoteWord), however it got into the message.
//
//   scripter: test.script:1:1: warning: unknown command "sett"; did you mean "set"?
//       1 | sett x = 1
//         | ^
//   scripter: test.script: warning: 12 more warnings not shown
//   scripter: test.script:3:9: "=" expected as the third word of set
//       3 |   set y 7
//         |         ^
//   scripter: test.script: No such file or directory
//   scripter: out of memory
//   scripter: write error: No space left on device

inline constexpr std::string_view programName = "scripter";

enum class severity {
  warning,  // a line that did nothing, or less than it says; the run goes on
  stop,     // a line that ended the run
  failure,  // the run could not be made or finished: no file, no memory, no stdout
};

// A diagnostic as a record. A warning or a stop points at a column of a line of the script; the
// line that counts the warnings not shown, and every failure, point at no line.
struct diagnostic {
  severity level;
  std::uint64_t lineNumber;  // from 1; 0 for no line
  std::size_t column;        // from 1, in bytes of the line as written; 0 for no line
  std::string_view message;  // the message alone, escaped, without the program's prefix
};

// Where a report sends each diagnostic: its record and the bytes stderr shows for it, which end in
// a line feed. Both views live only as long as the call. Non-owning, like a reference to the
// callable it was made from, which must outlive it.
class diagnosticSink {
 public:
  template <class callable>
  static diagnosticSink to(callable& take) {
    return {&take, [](void* c, const diagnostic& record, std::string_view text) {
              (*static_cast<callable*>(c))(record, text);
            }};
  }
  void operator()(const diagnostic& record, std::string_view text) const {
    call(context, record, text);
  }

 private:
  using caller = void (*)(void*, const diagnostic&, std::string_view);
  diagnosticSink(void* context, caller call) : context(context), call(call) {}

  void* context;
  caller call;
};

// A run's diagnostics in the order they happen: the warnings, of which the first `cap` are shown;
// then, when the run ends, one line that counts the warnings not shown, and what ended it. The
// endings allocate nothing but what a stop's or a load failure's text needs, so that running out
// of memory can be told, with the count before it. A write error is told last of all.
class report {
 public:
  static constexpr std::uint64_t cap = 100;

  // `file` is the program's own name for the script, which every diagnostic about it names.
  report(diagnosticSink sink, std::string_view file) : sink(sink), file(file) {}

  // A warning about the word at `column` of `line` (the line as written, without its line feed):
  // shown while fewer than `cap` have been. True while the report takes more; once it says no,
  // the caller only counts.
  bool warning(std::uint64_t lineNumber, std::size_t column, std::string_view message,
               std::string_view line);

  // The endings of a run. Each first tells how many of `warnings`, all the run gave, were not
  // shown, then what ended the run, if anything did.
  void finished(std::uint64_t warnings);
  void stopped(std::uint64_t warnings, std::uint64_t lineNumber, std::size_t column,
               std::string_view reason, std::string_view line);
  void unreadable(std::uint64_t warnings, std::error_code why);
  void outOfMemory(std::uint64_t warnings);

  // Standard output could not be written: `errorNumber` is the errno of the first failed write.
  void writeError(int errorNumber);

 private:
  // The line that counts the warnings not shown, once, however the run ends.
  void tellNotShown(std::uint64_t warnings);
  // A diagnostic about a word of the script: its record and its three lines.
  void aboutLine(severity level, std::uint64_t lineNumber, std::size_t column,
                 std::string_view message, std::string_view line);

  diagnosticSink sink;
  std::string_view file;
  std::uint64_t shown = 0;  // the warnings shown so far
  bool notShownTold = false;
  std::string text;  // of the diagnostic about a line being handed over; its room kept for the next
};
