#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The one way the program writes to standard output (or, in tests, into a string).
// It buffers the bytes, flushes at each line end when asked to (on a terminal), and remembers the
// first failed write; once a write has failed, every later byte is dropped.
class writer {
 public:
  // Writes to the file descriptor `fd`, flushing at each line end when `fd` is a terminal.
  explicit writer(int fd);
  // Writes to `fd`, flushing at each line end when `flushEachLine` is set.
  writer(int fd, bool flushEachLine);
  // Appends every byte to `captured`, unbuffered; it never fails.
  explicit writer(std::string& captured);
  ~writer();
  writer(const writer&) = delete;
  writer& operator=(const writer&) = delete;

  void write(std::string_view text) {
    // The common case, a short piece that fits, is a copy; everything else goes the long way.
    if (text.size() <= capacity - used) {
      if (!text.empty()) std::memcpy(buffer.get() + used, text.data(), text.size());
      used += text.size();
    } else {
      writeLongWay(text);
    }
  }
  // One byte, such as a space or a line feed.
  void writeByte(char byte) {
    if (used < capacity) {
      buffer[used++] = byte;
    } else {
      writeLongWay({&byte, 1});
    }
  }
  void writeNumber(std::int64_t number);
  void writeNumber(std::uint64_t number);
  // A single line feed, followed by a flush when flushing each line.
  void lineEnd() {
    writeByte('\n');
    if (flushEachLine) drain();
  }
  // Hands every buffered byte to the file descriptor; false when any write so far has failed.
  bool flush();
  // The errno of the first failed write, 0 when none has failed.
  int error() const { return firstError; }

 private:
  // Into memory; or through a buffer that is full or has failed; or straight out when large.
  void writeLongWay(std::string_view text);
  void drain();
  void writeAll(std::string_view bytes);

  int fd;
  std::string* captured;  // the destination in memory, or nullptr for fd
  bool flushEachLine;
  // Freed as malloc's, since it is malloc's: see the constructor.
  struct freeBuffer {
    void operator()(char* bytes) const noexcept { std::free(bytes); }
  };
  std::unique_ptr<char[], freeBuffer> buffer;
  std::size_t capacity = 0;  // 0 for memory, with no buffer, and once a write has failed
  std::size_t used = 0;
  int firstError = 0;
};
