#include "interpreter/lineList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Counts in blocks of a fixed length, a loop the compiler turns into vector instructions; a
// script of a gigabyte is counted in a fraction of the time it takes to read.
std::uint64_t countLineFeeds(std::string_view text) {
  constexpr std::size_t block = 128;  // small enough that a byte counter cannot overflow
  std::uint64_t count = 0;
  std::size_t i = 0;
  for (; i + block <= text.size(); i += block) {
    unsigned char inBlock = 0;
    for (std::size_t j = 0; j < block; ++j) inBlock += text[i + j] == '\n';
    count += inBlock;
  }
  for (; i < text.size(); ++i) count += text[i] == '\n';
  return count;
}

// The reason a file read a second time did not give the bytes it gave the first time.
class changedCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "script file"; }
  std::string message(int /*condition*/) const override {
    return "the file changed while the script ran";
  }
};

std::system_error changed() {
  static const changedCategory category;
  return std::system_error(std::error_code(1, category));
}

}  // namespace

lineList::lineList(std::string text)
    : whole(std::move(text)), length(whole.size()), count(countLineFeeds(whole) + 1) {
  aim();
}

lineList& lineList::operator=(lineList&& other) noexcept {
  if (this == &other) return *this;
  whole = std::move(other.whole);
  reader = std::move(other.reader);
  other.reader = nullptr;
  file = std::move(other.file);
  length = other.length;
  pieceBytes = other.pieceBytes;
  current = std::move(other.current);
  before = std::move(other.before);
  older = std::move(other.older);
  windowStart = other.windowStart;
  count = other.count;
  // A short text moves out of the string it lay in.
  aim();
  return *this;
}

void lineList::aim() {
  if (!reader) {
    first = whole.data();
    last = first + whole.size();
    windowStart = 0;
  } else {
    first = current.bytes.get();
    last = first + current.filled;
    windowStart = current.start;
  }
}

std::error_code lineList::readFile(fileDescriptor opened, std::size_t window) {
  const int fd = opened.get();
  struct stat first {};
  if (fstat(fd, &first) != 0) return {errno, std::generic_category()};
  // A file written since the count began reads as ending at the piece asked for: the count stops
  // there, and the second reading, which finds the text shorter, tells the change. (Every write
  // marks the file's modification and change times, and one that moves a line feed, its length
  // the same, would make the lines disagree with their count.)
  const auto read = [fd, first](char* into, std::size_t bytes, std::uint64_t at) -> std::int64_t {
    const ssize_t got = ::pread(fd, into, bytes, static_cast<off_t>(at));
    if (got < 0) return -errno;
    struct stat now {};
    if (fstat(fd, &now) != 0 || now.st_size != first.st_size ||
        now.st_mtim.tv_sec != first.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != first.st_mtim.tv_nsec ||
        now.st_ctim.tv_sec != first.st_ctim.tv_sec ||
        now.st_ctim.tv_nsec != first.st_ctim.tv_nsec) {
      return 0;
    }
    return got;
  };
  const std::error_code failure = readPieces(read, window);
  // Kept while the reader reads it; closed here, as the reading failed or threw, otherwise.
  if (!failure) file = std::move(opened);
  return failure;
}

std::error_code lineList::readPieces(pieceReader read, std::size_t window) {
  *this = lineList();
  reader = std::move(read);
  pieceBytes = std::max<std::size_t>(window, 1);
  current.bytes.reset(new char[pieceBytes]);
  current.capacity = pieceBytes;
  std::size_t kept = 0;
  std::size_t pieces = 0;  // reads that gave bytes, each into the window's start
  std::uint64_t lineFeeds = 0;
  for (;;) {
    const std::int64_t got = reader(current.bytes.get(), pieceBytes, kept);
    if (got == -EINTR) continue;
    if (got < 0) {
      *this = lineList();
      return {static_cast<int>(-got), std::generic_category()};
    }
    if (got == 0) break;
    ++pieces;
    const auto* zero = static_cast<const char*>(
        std::memchr(current.bytes.get(), '\0', static_cast<std::size_t>(got)));
    const std::size_t piece = zero == nullptr
                                  ? static_cast<std::size_t>(got)
                                  : static_cast<std::size_t>(zero - current.bytes.get());
    // A text longer than a size can count, where sizes are 32 bits, could not be held whole
    // either: memory is out.
    if (piece > std::numeric_limits<std::size_t>::max() - kept) {
      throw std::length_error("script longer than a size can count");
    }
    lineFeeds += countLineFeeds({current.bytes.get(), piece});
    kept += piece;
    if (zero != nullptr) break;
  }
  length = kept;
  count = lineFeeds + 1;
  // A text that came in one piece is at hand whole; otherwise the walk begins with none at hand,
  // at the text's start.
  current.filled = pieces <= 1 ? length : 0;
  aim();
  return {};
}

void lineList::fill(window& into) const {
  while (into.filled < into.capacity && into.start + into.filled < length) {
    const std::size_t at = into.start + into.filled;
    const std::size_t wanted = std::min(into.capacity - into.filled, length - at);
    char* const to = into.bytes.get() + into.filled;
    const std::int64_t got = reader(to, wanted, at);
    if (got == -EINTR) continue;
    if (got < 0) throw std::system_error(static_cast<int>(-got), std::generic_category());
    // The first reading found `length` bytes before any byte 0.
    if (got == 0 || std::memchr(to, '\0', static_cast<std::size_t>(got)) != nullptr) {
      throw changed();
    }
    into.filled += static_cast<std::size_t>(got);
  }
}

void lineList::readOn(std::size_t offset, std::size_t keepFrom) {
  // The line's bytes at hand move to the start of the next window.
  const std::size_t carried = windowStart + static_cast<std::size_t>(last - first) - offset;
  // Lines from keepFrom on lie in the current window, or in those before it when keepFrom lies
  // before its start; a window that holds none of them is reused.
  if (keepFrom >= current.start) {
    older.clear();
  } else {
    older.push_back(std::move(before));
    before = window{};
  }
  window next = std::move(before);
  const std::size_t room = std::max(pieceBytes, 2 * carried);
  if (next.capacity < room) {
    next.bytes.reset(new char[room]);
    next.capacity = room;
  }
  if (carried > 0) std::memcpy(next.bytes.get(), from(offset).data(), carried);
  next.start = offset;
  next.filled = carried;
  before = std::move(current);
  current = std::move(next);
  // Read until the line's line feed, or the text's end, is at hand.
  for (std::size_t searched = carried;;) {
    fill(current);
    if (current.start + current.filled == length ||
        std::memchr(current.bytes.get() + searched, '\n', current.filled - searched) != nullptr) {
      break;
    }
    searched = current.filled;
    window larger{std::unique_ptr<char[]>(new char[2 * current.capacity]), 2 * current.capacity,
                  current.start, current.filled};
    std::memcpy(larger.bytes.get(), current.bytes.get(), current.filled);
    current = std::move(larger);
  }
  aim();
}
