// Runs the whole interpreter on the fuzzer's bytes as the script text, made, run and reported as
// main makes, runs and reports it, output and stderr kept in memory, and checks what holds for
// every script: the header and its line count; the same bytes from a second run in a fresh
// interpreter; trace numbers that rise and stay below the line count; a status that agrees with
// how the output ends; listings whose count matches their body; a store whose every variable is
// found by its name at its own position; and a stderr that holds no byte a terminal would take for
// a control, no more warnings than the cap and the line that counts the rest, and columns that lie
// on the lines they point into.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/scriptRun.h"
#include "interpreter/scripter.h"
#include "io/diagnostic.h"
#include "io/report.h"
#include "io/writer.h"
#include "store/memory.h"
#include "store/nameIndex.h"
#include "store/valueObject.h"
#include "store/variablePool.h"

// The target's own code, its checks and what it keeps of a run, is left out of the coverage that
// guides the fuzzer: its loops over the output would count as features of the program, new ones
// for every length of stderr, and the fuzzer would pay for them on every run. It is never
// inlined, so that it stays uncounted wherever it is called; the program's own code runs in
// runAsMain, which is counted and never inlined into uncounted code.
#if defined(__clang__)
#define NOT_COUNTED [[clang::no_sanitize("coverage"), gnu::noinline]]
#else
#define NOT_COUNTED [[gnu::noinline]]
#endif

// A script can double a string on every line, so a few hundred bytes of input can ask for any
// amount of memory. Past this size an allocation fails with std::bad_alloc, as it would on a
// machine that has run out, and the run takes the program's out-of-memory path. The limit holds
// only while a script runs: the fuzzer's own tables are larger. It is small, so that no input
// spends the fuzzer's time copying megabytes, yet large enough for the index of every variable
// that an input of fuzz/run's -max_len bytes can create, and for the largest block of the pool
// that holds their bytes: one a line at most, and no line that creates one is shorter than
// "add a 1" and its line feed, but for the one variable whose name is empty (the index grows by
// powers of two, with room to spare for it; the pool is reckoned with it, each variable as large
// as the largest kind).
namespace {
constexpr std::size_t maxInputBytes = SCRIPTER_FUZZ_MAX_LEN;  // fuzz/max_len
constexpr std::size_t shortestCreatingLine = 8;               // "add a 1\n"
constexpr std::size_t mostVariables = maxInputBytes / shortestCreatingLine + 1;
constexpr std::size_t largestVariable =
    variablePool::rounded(std::max(sizeof(intObject), sizeof(stringObject)));
// The second run's windows onto the text hold at most twice the longest line and a few bytes.
constexpr std::size_t largestAllocation = std::max(
    {slotsForNames(maxInputBytes / shortestCreatingLine) * nameIndex::slotBytes,
     variablePool::largestBlockFor(mostVariables* largestVariable), 2 * (maxInputBytes + 64)});
bool limitAllocations = false;

NOT_COUNTED bool tooLarge(std::size_t size) { return limitAllocations && size > largestAllocation; }

NOT_COUNTED void* allocate(std::size_t size) {
  if (tooLarge(size)) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
}  // namespace

NOT_COUNTED void* operator new(std::size_t size) { return allocate(size); }
NOT_COUNTED void* operator new[](std::size_t size) { return allocate(size); }
NOT_COUNTED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return tooLarge(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
}
NOT_COUNTED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return tooLarge(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
}
NOT_COUNTED void operator delete(void* block) noexcept { std::free(block); }
NOT_COUNTED void operator delete[](void* block) noexcept { std::free(block); }
NOT_COUNTED void operator delete(void* block, std::size_t) noexcept { std::free(block); }
NOT_COUNTED void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
NOT_COUNTED void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
NOT_COUNTED void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}

namespace {

// Ends the process when a check fails, naming the check's line.
NOT_COUNTED void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "script_fuzzer.cpp:%d: check failed\n", line);
  std::abort();
}

NOT_COUNTED bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The number that `digits` write in decimal, each of them a digit.
NOT_COUNTED std::uint64_t decimal(std::string_view digits) {
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  check(error == std::errc{} && end == digits.data() + digits.size());
  return number;
}

constexpr std::string_view listingStart = "\n----------------\nDump [";
constexpr std::string_view rule = "----------------\n";

// Every listing's count is the number of body lines before its closing rule; returns the
// largest count seen.
NOT_COUNTED std::uint64_t checkListings(std::string_view output) {
  std::uint64_t largest = 0;
  for (std::size_t at = output.find(listingStart); at != std::string_view::npos;
       at = output.find(listingStart, at + 1)) {
    std::size_t cursor = at + listingStart.size();
    std::size_t close = output.find("]\n", cursor);
    check(close != std::string_view::npos);
    const std::uint64_t count = decimal(output.substr(cursor, close - cursor));
    largest = std::max(largest, count);
    cursor = close + 2;
    for (std::uint64_t line = 0; line < count; ++line) {
      std::size_t end = output.find('\n', cursor);
      check(end != std::string_view::npos);
      check(output.substr(cursor, end - cursor).find(':') != std::string_view::npos);
      cursor = end + 1;
    }
    check(output.substr(cursor, rule.size()) == rule);
  }
  return largest;
}

// The trace numbers, the output lines that start with digits and " : ", rise strictly and stay
// below the line count. No other output line can start that way: a name holds no space unless
// a quote comes before it.
NOT_COUNTED void checkTraceNumbers(std::string_view output, std::uint64_t lineCount) {
  bool first = true;
  std::uint64_t previous = 0;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = std::min(output.find('\n', start), output.size());
    std::string_view line = output.substr(start, end - start);
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > 0 && line.substr(digits, 3) == " : ") {
      const std::uint64_t number = decimal(line.substr(0, digits));
      check(first || number > previous);
      check(number < lineCount);
      first = false;
      previous = number;
    }
    start = end + 1;
  }
}

// Every variable is at the position it says, and is the one its name finds: set and add never
// make a second variable of a name.
NOT_COUNTED void checkStore(const memory& vars, std::uint64_t lineCount) {
  check(vars.size() <= lineCount);  // a line creates one variable at most
  for (std::uint32_t position = 0; position < vars.size(); ++position) {
    const valueObject* variable = vars.at(position);
    check(variable != nullptr && variable->getAddress() == position);
    check(vars.getMemoryPointer(variable->getName()) == variable);
    check(vars.getAddress(variable->getName()) == static_cast<std::int32_t>(position));
  }
  check(vars.at(vars.size()) == nullptr);
}

// The line of `text` numbered `lineNumber` (from 1), without its line feed.
NOT_COUNTED std::string_view lineOf(std::string_view text, std::uint64_t lineNumber) {
  std::size_t start = 0;
  for (std::uint64_t i = 1; i < lineNumber; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// The length of the valid UTF-8 character at the start of `text`, and its code point; 0 when
// the bytes there are no character (invalid, overlong, a surrogate, past U+10FFFF, cut short).
NOT_COUNTED std::size_t decodeCharacter(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xc2 && lead <= 0xdf ? 2
                       : lead >= 0xe0 && lead <= 0xef ? 3
                       : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                      : 0;
  if (length == 0 || length > text.size()) return 0;
  codePoint = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3f);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < least[length] || codePoint > 0x10ffff) return 0;
  if (codePoint >= 0xd800 && codePoint <= 0xdfff) return 0;
  return length;
}

// Where the run of printable ASCII from `at` ends, eight bytes at a time while all eight are:
// subtracting 0x20 from each byte sets the high bit of some byte when one is below 0x20, and
// adding 1 sets it when one is 0x7f or more (the byte's own high bit from 0x80 on).
NOT_COUNTED std::size_t printableRunEnd(std::string_view text, std::size_t at) {
  constexpr std::uint64_t eachByte = 0x0101010101010101;
  constexpr std::uint64_t highBits = 0x80 * eachByte;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    if ((((bytes - 0x20 * eachByte) | (bytes + eachByte) | bytes) & highBits) != 0) break;
  }
  while (at < text.size() && text[at] >= 0x20 && text[at] < 0x7f) ++at;
  return at;
}

// Every byte of a diagnostic's text on stderr is one a terminal shows as text: printable ASCII, a
// line feed ending each line, a tab only in the excerpt's two lines, and UTF-8 characters that
// are no controls. One walk over the bytes, each character decoded once; returns the number of
// lines.
NOT_COUNTED std::uint64_t checkTerminalSafe(std::string_view err) {
  check(!err.empty() && err.back() == '\n');  // every line is ended
  std::uint64_t lines = 0;
  bool excerpt = err.substr(0, 10) != "scripter: ";  // the line that starts at `i`
  for (std::size_t i = 0; i < err.size();) {
    i = printableRunEnd(err, i);
    if (i == err.size()) break;
    const auto byte = static_cast<unsigned char>(err[i]);
    if (byte == '\n') {
      ++lines;
      ++i;
      excerpt = err.substr(i, 10) != "scripter: ";
    } else {
      char32_t c = 0;
      const std::size_t length = decodeCharacter(err.substr(i), c);
      check(length != 0);
      const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x61c || c == 0x200e ||
                           c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
                           (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029 ||
                           c == 0xfeff;
      check(!control || (c == '\t' && excerpt));
      i += length;
    }
  }
  return lines;
}

// A diagnostic as the report handed it over, kept past the call.
struct record {
  severity level;
  std::uint64_t lineNumber;
  std::size_t column;
  std::string message;
  bool operator==(const record&) const = default;
};

// The warnings as the scripter handed them over: each one's line, column and message, the
// messages kept one after another in one text.
struct warningsTaken {
  struct place {
    std::uint64_t lineNumber;
    std::size_t column;
    std::size_t messageEnd;  // in `messages`
  };
  std::vector<place> places;
  std::string messages;

  NOT_COUNTED void add(const scriptWarning& warning) {
    if (places.empty()) {
      places.reserve(report::cap);
      messages.reserve(report::cap * 64);
    }
    messages.append(warning.message);
    places.push_back({warning.lineNumber, warning.column, messages.size()});
  }
  NOT_COUNTED std::string_view message(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : places[i - 1].messageEnd;
    return std::string_view(messages).substr(start, places[i].messageEnd - start);
  }
};

// What is kept of a run is the fuzzer's, not the script's: it may grow past the limit.
class unlimited {
 public:
  NOT_COUNTED unlimited() : limited(limitAllocations) { limitAllocations = false; }
  NOT_COUNTED ~unlimited() { limitAllocations = limited; }
  unlimited(const unlimited&) = delete;
  unlimited& operator=(const unlimited&) = delete;

 private:
  bool limited;
};

struct run {
  std::string output;
  // Of the report's diagnostics: the warnings about a line, counted, which must all come before
  // the rest, kept whole: the count of the warnings not shown, and what ended the run.
  std::uint64_t lineWarnings = 0;
  bool lineWarningsFirst = true;
  std::vector<record> endings;
  // Of the bytes the report wrote, as main writes them to stderr, each checked as it came.
  std::uint64_t errBytes = 0;
  std::uint64_t errLines = 0;
  bool errEndsOutOfMemory = false;
  warningsTaken taken;
  exitStatus status = finished;
  std::uint64_t warnings = 0;  // those shown and those past the cap
  std::uint32_t variables = 0;

  // Where the scripter's warnings have got to in the text: a line, and where it starts.
  std::uint64_t lastWarned = 0;
  std::uint64_t cursorNumber = 1;
  std::size_t cursorStart = 0;
  bool refused = false;  // the report has said it takes no more warnings

  run() = default;
  run(run&&) = default;
  NOT_COUNTED ~run() = default;

  // A diagnostic from the report: its record kept, its bytes checked.
  NOT_COUNTED void takeDiagnostic(const diagnostic& d, std::string_view shown) {
    const unlimited keeping;
    errLines += checkTerminalSafe(shown);
    errBytes += shown.size();
    // Every text ends in a line feed, so stderr ends as its last text does.
    errEndsOutOfMemory = endsWith(shown, "scripter: out of memory\n");
    if (d.level == severity::warning && d.lineNumber != 0) {
      lineWarningsFirst = lineWarningsFirst && endings.empty();
      ++lineWarnings;
    } else {
      endings.push_back({d.level, d.lineNumber, d.column, std::string(d.message)});
    }
  }

  // A warning from the scripter of `text`, on its way to the report.
  NOT_COUNTED bool takeWarning(const scriptWarning& warning, const std::string& text,
                               std::uint64_t lineCount, const warningSink& toReport) {
    // Warnings come in the order of their lines, one a line, and each quotes the line its
    // number names and points into it; none comes once the report takes no more.
    check(!refused);
    check(warning.lineNumber > lastWarned && warning.lineNumber <= lineCount);
    lastWarned = warning.lineNumber;
    for (; cursorNumber < warning.lineNumber; ++cursorNumber) {
      cursorStart = text.find('\n', cursorStart) + 1;
    }
    const std::size_t cursorEnd = text.find('\n', cursorStart);
    check(warning.line == std::string_view(text).substr(cursorStart, cursorEnd - cursorStart));
    check(warning.column >= 1 && warning.column <= warning.line.size() + 1);
    {
      const unlimited keeping;
      taken.add(warning);
    }
    refused = !toReport(warning);
    return !refused;
  }
};

// One run of the script in a fresh scripter, with allocations limited while it runs, made and
// reported as main makes and reports its run. The program's code runs here; the target's own
// lies in the functions it calls.
[[gnu::noinline]] run runAsMain(const std::string& text, std::uint64_t lineCount) {
  run result;
  writer out(result.output);
  auto keep = [&result](const diagnostic& d, std::string_view shown) {
    result.takeDiagnostic(d, shown);
  };
  report diagnostics(diagnosticSink::to(keep), "test.script");
  std::optional<scripter> script;
  result.status = runReported(
      out, diagnostics,
      [&](const warningSink& toReport) -> scripter& {
        return script.emplace(out, [&result, &text, lineCount, toReport](const scriptWarning& w) {
          return result.takeWarning(w, text, lineCount, toReport);
        });
      },
      [&](scripter& made) {
        made.loadString(text);
        limitAllocations = true;
        return std::error_code{};
      });
  limitAllocations = false;
  if (script) {
    result.warnings = script->warningCount();
    result.variables = script->getVars().size();
    if (result.status != failed) {
      checkStore(script->getVars(), lineCount);
      check(checkListings(result.output) <= script->getVars().size());
    }
  }
  return result;
}

// The warnings of a second run, each compared as it comes with the first run's.
struct sameWarnings {
  const warningsTaken& first;
  std::size_t count = 0;

  NOT_COUNTED bool take(const scriptWarning& warning) {
    check(count < first.places.size());
    const warningsTaken::place& place = first.places[count];
    check(warning.lineNumber == place.lineNumber && warning.column == place.column &&
          warning.message == first.message(count));
    ++count;
    return count < report::cap;
  }
};

// The bytes of `text` as a file read a piece at a time gives them, in reads that give fewer bytes
// than asked for, as a read may.
struct pieceByPiece {
  const std::string& text;
  NOT_COUNTED std::int64_t operator()(char* into, std::size_t bytes, std::uint64_t at) const {
    if (at >= text.size()) return 0;
    const auto from = static_cast<std::size_t>(at);
    const std::size_t given = std::min({bytes, text.size() - from, std::size_t{1} + from % 97});
    std::memcpy(into, text.data() + at, given);
    return static_cast<std::int64_t>(given);
  }
};

// The same script once more in a fresh scripter, under another hash key and read from a file a
// piece at a time, for what must depend on neither: stdout, the warnings as the scripter hands
// them over, and the stop. Nothing is formatted: what stderr shows is made from these alone.
NOT_COUNTED void expectTheSameRun(const std::string& text, const run& first) {
  std::string output;
  writer out(output);
  sameWarnings warnings{first.taken};
  scripter script(out,
                  [&warnings](const scriptWarning& warning) { return warnings.take(warning); });
  // Read as a large script file is read, as its lines run, here into windows of 16 to 512 bytes
  // that grow and are reused.
  check(!script.loadPieces(pieceByPiece{text}, std::size_t{16} << (text.size() % 6)));
  limitAllocations = true;
  stopOrNone stop;
  try {
    stop = script.run();
  } catch (const std::bad_alloc&) {
    check(false);  // the first run had memory enough
  }
  limitAllocations = false;
  check(output == first.output && warnings.count == first.taken.places.size());
  check(script.warningCount() == first.warnings);
  check(stop.has_value() == (first.status == scriptStopped));
  if (stop) {
    check(!first.endings.empty());
    const record& told = first.endings.back();
    check(stop->lineNumber == told.lineNumber && stop->column == told.column);
    check(escapeForTerminal(stop->reason) == told.message);
  }
}

}  // namespace

extern "C" NOT_COUNTED int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program reads its file up to the first byte 0; so does this. A longer input than
  // fuzz/run's -max_len (a file the replay feeds) is cut to it: the allocation limit is
  // reckoned for that length.
  std::string text(reinterpret_cast<const char*>(data), std::min(size, maxInputBytes));
  text.resize(std::min(text.size(), text.find('\0')));
  const std::uint64_t lineCount =
      static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::string header = "source lines : " + std::to_string(lineCount) + "\n\n";

  const run first = runAsMain(text, lineCount);
  // Whatever was written before memory ran out stands; the header always fits.
  check(first.output.compare(0, header.size(), header) == 0);
  check(first.lineWarnings != 0 || !first.endings.empty() || first.errBytes == 0);
  if (first.status == failed) {
    // Only memory can run out here: the text was loaded, and the output goes into memory.
    check(!first.endings.empty() &&
          first.endings.back() == record{severity::failure, 0, 0, "out of memory"});
    check(first.errEndsOutOfMemory);
    return 0;
  }

  // The hash key can change nothing: a script that made no variable never used it.
  if (first.variables != 0) expectTheSameRun(text, first);

  checkTraceNumbers(first.output, lineCount);
  // Stderr holds the first warnings up to the cap, each of three lines; the line that counts
  // those past the cap; then a stop's three lines.
  const bool stopped = first.status == scriptStopped;
  const std::uint64_t shown = std::min<std::uint64_t>(first.warnings, report::cap);
  const bool counted = first.warnings > report::cap;
  check(first.lineWarnings == shown && first.lineWarningsFirst);
  check(first.endings.size() == std::size_t{counted} + std::size_t{stopped});
  if (counted) {
    check(first.endings.front() ==
          record{severity::warning, 0, 0,
                 std::to_string(first.warnings - report::cap) + " more warnings not shown"});
  }
  check(first.errLines == 3 * shown + (counted ? 1 : 0) + (stopped ? 3 : 0));
  // A finished run ends with its closing line end after another; a stopped one ends with
  // its message or with the listing that follows it.
  check(endsWith(first.output, "\n\n") == !stopped);
  if (stopped) {
    const record& stop = first.endings.back();
    check(stop.level == severity::stop);
    check(stop.lineNumber >= 1 && stop.lineNumber <= lineCount);
    // The column names a byte of the stopped line, or the place just past its end.
    check(stop.column >= 1 && stop.column <= lineOf(text, stop.lineNumber).size() + 1);
    check(endsWith(first.output, "\nerror \n") ||
          (endsWith(first.output, "\n" + std::string(rule)) &&
           first.output.find("don't hav name : ") != std::string::npos));
  }
  return 0;
}
