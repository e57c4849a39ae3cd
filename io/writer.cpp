#include "io/writer.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace {
// Large enough that a trace of millions of lines costs few system calls.
constexpr std::size_t bufferSize = 64 * 1024;
}  // namespace

writer::writer(int fd) : fd(fd), memory(nullptr), flushEachLine(isatty(fd) == 1) {
  buffer.reserve(bufferSize);
}

writer::writer(std::string& memory) : fd(-1), memory(&memory), flushEachLine(false) {}

writer::~writer() { flush(); }

void writer::write(std::string_view text) {
  if (memory != nullptr) {
    memory->append(text);
    return;
  }
  if (firstError != 0) return;
  if (buffer.size() + text.size() > bufferSize) {
    drain();
    if (text.size() >= bufferSize) {
      // A large piece goes out directly rather than being copied into the buffer.
      writeAll(text);
      return;
    }
  }
  buffer.append(text);
}

void writer::writeNumber(std::int64_t number) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void writer::writeNumber(std::uint64_t number) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void writer::lineEnd() {
  write("\n");
  if (flushEachLine) drain();
}

bool writer::flush() {
  if (memory == nullptr) drain();
  return firstError == 0;
}

void writer::drain() {
  writeAll(buffer);
  buffer.clear();
}

void writer::writeAll(std::string_view bytes) {
  std::size_t done = 0;
  while (firstError == 0 && done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
    } else if (errno != EINTR) {
      firstError = errno;
    }
  }
}
