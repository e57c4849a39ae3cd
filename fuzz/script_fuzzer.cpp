// Runs the whole interpreter on the fuzzer's bytes as the script text, output kept in memory,
// and checks what holds for every script: the header and its line count; the same bytes from a
// second run in a fresh interpreter; trace numbers that rise and stay below the line count; a
// status that agrees with how the output ends; listings whose count matches their body; and a
// store whose every variable is found by its name at its own position.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "interpreter/scripter.h"
#include "io/writer.h"
#include "store/memory.h"
#include "store/nameIndex.h"
#include "store/valueObject.h"

// A script can double a string on every line, so a few hundred bytes of input can ask for any
// amount of memory. Past this size an allocation fails with std::bad_alloc, as it would on a
// machine that has run out, and the run takes the program's out-of-memory path. The limit holds
// only while a script runs: the fuzzer's own tables are larger. It is small, so that no input
// spends the fuzzer's time copying megabytes, yet large enough for the index of every variable
// that an input of fuzz/run's -max_len bytes can create: one a line at most, and no line that
// creates one is shorter than "add a 1" and its line feed.
namespace {
constexpr std::size_t maxInputBytes = 4096;      // fuzz/run's -max_len
constexpr std::size_t shortestCreatingLine = 8;  // "add a 1\n"
constexpr std::size_t largestAllocation =
    slotsForNames(maxInputBytes / shortestCreatingLine) * nameIndex::slotBytes;
bool limitAllocations = false;

bool tooLarge(std::size_t size) { return limitAllocations && size > largestAllocation; }

void* allocate(std::size_t size) {
  if (tooLarge(size)) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return tooLarge(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return tooLarge(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Ends the process when a check fails, naming the check's line.
void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "script_fuzzer.cpp:%d: check failed\n", line);
  std::abort();
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

constexpr std::string_view listingStart = "\n----------------\nDump [";
constexpr std::string_view rule = "----------------\n";

// Every listing's count is the number of body lines before its closing rule; returns the
// largest count seen.
std::uint64_t checkListings(std::string_view output) {
  std::uint64_t largest = 0;
  for (std::size_t at = output.find(listingStart); at != std::string_view::npos;
       at = output.find(listingStart, at + 1)) {
    std::size_t cursor = at + listingStart.size();
    std::size_t close = output.find("]\n", cursor);
    check(close != std::string_view::npos);
    std::uint64_t count = std::stoull(std::string(output.substr(cursor, close - cursor)));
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
void checkTraceNumbers(std::string_view output, std::uint64_t lineCount) {
  bool first = true;
  std::uint64_t previous = 0;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = std::min(output.find('\n', start), output.size());
    std::string_view line = output.substr(start, end - start);
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > 0 && line.substr(digits, 3) == " : ") {
      std::uint64_t number = std::stoull(std::string(line.substr(0, digits)));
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
void checkStore(const memory& vars, std::uint64_t lineCount) {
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
std::string_view lineOf(std::string_view text, std::uint64_t lineNumber) {
  std::size_t start = 0;
  for (std::uint64_t i = 1; i < lineNumber; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// One run of the script in a fresh scripter, with allocations limited; false when it ran out.
struct run {
  std::string output;
  stopOrNone stop;
  bool outOfMemory = false;
};

run runOnce(const std::string& text, std::uint64_t lineCount) {
  run result;
  writer out(result.output);
  scripter script(out);
  script.loadString(text);
  try {
    limitAllocations = true;
    result.stop = script.run();
    limitAllocations = false;
  } catch (const std::bad_alloc&) {
    limitAllocations = false;
    result.outOfMemory = true;
    return result;
  }
  checkStore(script.getVars(), lineCount);
  check(checkListings(result.output) <= script.getVars().size());
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program reads its file up to the first byte 0; so does this.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::min(text.size(), text.find('\0')));
  const std::uint64_t lineCount =
      static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::string header = "source lines : " + std::to_string(lineCount) + "\n\n";

  const run first = runOnce(text, lineCount);
  // Whatever was written before memory ran out stands; the header always fits.
  check(first.output.compare(0, header.size(), header) == 0);
  if (first.outOfMemory) return 0;

  // The same script in another fresh scripter, with another hash key, writes the same bytes.
  const run second = runOnce(text, lineCount);
  check(!second.outOfMemory && second.output == first.output);
  check(second.stop.has_value() == first.stop.has_value());

  checkTraceNumbers(first.output, lineCount);
  // A finished run ends with its closing line end after another; a stopped one ends with
  // its message or with the listing that follows it.
  check(endsWith(first.output, "\n\n") == !first.stop.has_value());
  if (first.stop) {
    check(first.stop->lineNumber >= 1 && first.stop->lineNumber <= lineCount);
    // The column names a byte of the stopped line, or the place just past its end.
    check(first.stop->column >= 1 && first.stop->column <= first.stop->line.size() + 1);
    check(first.stop->line == lineOf(text, first.stop->lineNumber));
    check(second.stop->lineNumber == first.stop->lineNumber);
    check(endsWith(first.output, "\nerror \n") ||
          (endsWith(first.output, "\n" + std::string(rule)) &&
           first.output.find("don't hav name : ") != std::string::npos));
  }
  return 0;
}
