// Bytes wait in buffer[0, used) until the buffer fills, a flush, or a line end when flushing each
// line. Bytes reach fd in the order they were written, or not at all once a write has failed.
#include "io/writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace {
// Large enough that a trace of millions of lines costs few system calls.
constexpr std::size_t bufferSize = std::size_t{64} << 10;
}  // namespace

writer::writer(int fd) : writer(fd, isatty(fd) == 1) {}

writer::writer(int fd, bool flushEachLine)
    : fd(fd),
      captured(nullptr),
      flushEachLine(flushEachLine),
      // Left uninitialized: untouched pages cost nothing. With no memory for it, every write goes
      // straight to fd, so that the program can still say it ran out. From malloc, since the
      // library's nothrow new throws and catches inside, and with memory that short, throwing
      // can itself end the process.
      buffer(static_cast<char*>(std::malloc(bufferSize))),
      capacity(buffer ? bufferSize : 0) {}

writer::writer(std::string& captured) : fd(-1), captured(&captured), flushEachLine(false) {}

writer::~writer() { flush(); }

void writer::writeLongWay(std::string_view text) {
  if (captured != nullptr) {
    captured->append(text);
    return;
  }
  if (firstError != 0) return;
  drain();
  if (text.size() < capacity) {
    std::memcpy(buffer.get(), text.data(), text.size());
    used = text.size();
  } else {
    writeAll(text);  // a large piece goes out directly rather than through the buffer
  }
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

bool writer::flush() {
  drain();
  return firstError == 0;
}

void writer::drain() {
  writeAll(std::string_view(buffer.get(), used));
  used = 0;
}

void writer::writeAll(std::string_view bytes) {
  std::size_t done = 0;
  while (firstError == 0 && done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {  // one value on Linux, two in POSIX
      // A descriptor that another process made non-blocking: wait until it takes more.
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      firstError = errno;
      capacity = 0;  // from now on every byte takes the long way, and is dropped
    }
  }
}
