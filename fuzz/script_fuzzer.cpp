// Runs the whole interpreter on the fuzzer's bytes as the script text, output kept in memory,
// and checks what holds for every script: the header and its line count, a status that agrees
// with how the output ends, and listings whose count matches their body.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "interpreter/scripter.h"
#include "io/writer.h"
#include "store/memory.h"

// A script can double a string on every line, so a few hundred bytes of input can ask for any
// amount of memory. Past this size an allocation fails with std::bad_alloc, as it would on a
// machine that has run out, and the run takes the program's out-of-memory path. The limit holds
// only while a script runs: the fuzzer's own tables are larger.
namespace {
constexpr std::size_t largestAllocation = std::size_t{16} << 20;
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

void check(bool holds) {
  if (!holds) std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program reads its file up to the first byte 0; so does this.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::min(text.size(), text.find('\0')));
  const std::string header =
      "source lines : " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + "\n\n";

  std::string output;
  writer out(output);
  scripter script(out);
  script.loadString(text);
  stopOrNone stop;
  try {
    limitAllocations = true;
    stop = script.run();
    limitAllocations = false;
  } catch (const std::bad_alloc&) {
    limitAllocations = false;
    // The out-of-memory path: whatever was written so far stands; the header always fits.
    check(output.compare(0, header.size(), header) == 0);
    return 0;
  }

  check(output.compare(0, header.size(), header) == 0);
  check(checkListings(output) <= script.getVars().size());
  // A finished run ends with its closing line end after another; a stopped one ends with
  // its message or with the listing that follows it.
  bool finished = endsWith(output, "\n\n");
  check(finished == !stop.has_value());
  if (stop) {
    check(stop->lineNumber >= 1);
    check(endsWith(output, "\nerror \n") ||
          (endsWith(output, "\n" + std::string(rule)) &&
           output.find("don't hav name : ") != std::string::npos));
  }
  return 0;
}
