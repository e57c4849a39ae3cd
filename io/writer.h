#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The one way the program writes to standard output (or, in tests, into a string).
// It buffers the bytes, flushes at each line end only when the output is a terminal, and
// remembers the first failed write; once a write has failed, every later byte is dropped.
class writer {
 public:
  // Writes to the file descriptor `fd`; a line end flushes when `fd` is a terminal.
  explicit writer(int fd);
  // Appends every byte to `memory`, unbuffered; it never fails.
  explicit writer(std::string& memory);
  ~writer();
  writer(const writer&) = delete;
  writer& operator=(const writer&) = delete;

  void write(std::string_view text) {
    // The common case, a short piece that fits, is a copy; everything else goes the long way.
    if (text.size() <= capacity - used) {
      if (!text.empty()) std::memcpy(buffer.get() + used, text.data(), text.size());
      used += text.size();
    } else {
      writeUnbuffered(text);
    }
  }
  void writeNumber(std::int64_t number);
  void writeNumber(std::uint64_t number);
  // A single line feed, followed by a flush on a terminal.
  void lineEnd() {
    write("\n");
    if (flushEachLine) drain();
  }
  // Hands every buffered byte to the file descriptor; false when any write so far has failed.
  bool flush();
  // The errno of the first failed write, 0 when none has failed.
  int error() const { return firstError; }

 private:
  void writeUnbuffered(std::string_view text);
  void drain();
  void writeAll(std::string_view bytes);

  int fd;
  std::string* memory;  // the destination in memory, or nullptr for fd
  bool flushEachLine;
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;  // 0 for memory, and once a write has failed
  std::size_t used = 0;
  int firstError = 0;
};
