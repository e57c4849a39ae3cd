#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "io/fileDescriptor.h"
#include "io/littleEndian.h"

// The piece of `text` that starts at byte `offset` and ends before the next `delimiter` (not
// empty), or at the end of the text. `offset` moves just past that delimiter; after the last
// piece it lies past the end of the text. So k delimiters cut a text into k + 1 pieces, the
// empty ones included.
inline std::string_view nextPiece(std::string_view text, std::string_view delimiter,
                                  std::size_t& offset) {
  const std::string_view rest = text.substr(offset);
  // A one-byte delimiter is searched as a byte: the library's fastest search.
  const std::size_t found = delimiter.size() == 1 ? rest.find(delimiter[0]) : rest.find(delimiter);
  const std::string_view piece = rest.substr(0, found);
  offset += piece.size() + delimiter.size();
  return piece;
}

// The bytes before the first line feed of the `left` bytes at `start`, or `left` when there is
// none. Most lines are short: their first bytes are searched here, eight at a time, where a call
// to the library's search would cost more than the search.
inline std::size_t lineLength(const char* start, std::size_t left) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::size_t wordsSearchedHere = 4;
  std::size_t at = 0;
  for (std::size_t k = 0; k < wordsSearchedHere && at + 8 <= left; ++k, at += 8) {
    const std::uint64_t lineFeeds = littleEndianWord(start + at) ^ (ones * '\n');
    // The lowest byte that is zero here is the first line feed (bit 7 of a byte after it may be
    // set too, never of a byte before it).
    const std::uint64_t found = (lineFeeds - ones) & ~lineFeeds & (ones * 0x80);
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
  }
  const char* lineFeed = std::char_traits<char>::find(start + at, left - at, '\n');
  return lineFeed == nullptr ? left : static_cast<std::size_t>(lineFeed - start);
}

// A script's text seen as its lines: the pieces between line feeds, the piece after the last line
// feed included even when it is empty. A carriage return stays on its line.
//
// A text given whole is held whole. A large script in a regular file is read twice instead: once
// through as it is opened, to count its lines and find where its text ends, and again as its
// lines are asked for, a piece at a time, into a window that is reused. Read whole, tens of
// megabytes cost the kernel thousands of fresh pages, zeroed, faulted in one at a time and taken
// back at the exit, and a copy into them: more than the walk over the lines. The window's few
// pages stay in the caches. (Mapping the file would spare the copy too, but another process that
// truncates a mapped file ends the run with SIGBUS; here it ends the run with a failure.)
class lineList {
 public:
  // The window's first size, and the size up to which a file is read whole.
  static constexpr std::size_t windowBytes = std::size_t{64} << 10;

  // No lines at all, as before any script is loaded.
  lineList() = default;
  // k line feeds make k + 1 lines; the empty text is one empty line.
  explicit lineList(std::string text);
  lineList(lineList&& other) noexcept { *this = std::move(other); }
  lineList& operator=(lineList&& other) noexcept;
  lineList(const lineList&) = delete;
  lineList& operator=(const lineList&) = delete;
  ~lineList() = default;

  // Reads up to `bytes` of a script's file, from its byte `at`, into `into`: gives the number of
  // bytes read, 0 past the end, or an errno value, negated, when the read failed.
  using pieceReader = std::function<std::int64_t(char* into, std::size_t bytes, std::uint64_t at)>;

  // Takes the regular file open at `file`, and closes it when it goes, as the script: its text is
  // the file's bytes up to the first byte 0 or the end, read once through now to count its lines,
  // and again, `window` bytes at a time at first, as they are asked for. Returns the error of a
  // read that failed, leaving no lines, or none. A read that fails later, or finds the file
  // shorter or changed where a byte 0 now lies, throws std::system_error.
  std::error_code readFile(fileDescriptor file, std::size_t window = windowBytes);
  // The same, of the file that `read` reads.
  std::error_code readPieces(pieceReader read, std::size_t window = windowBytes);

  std::uint64_t size() const { return count; }
  // The bytes from the start of `piece`, a view into the line read last, that may be read: to
  // the end of the bytes at hand, past the piece's own end too.
  std::size_t readableFrom(std::string_view piece) const {
    return static_cast<std::size_t>(last - piece.data());
  }
  // The text's bytes at hand from byte `offset`, where the line at `offset` and those after it
  // lie; a view of nothing past the end. No line before `offset` is asked for again.
  std::string_view from(std::size_t offset) const {
    if (offset > length) return {};
    return {first + (offset - windowStart),
            static_cast<std::size_t>(last - first) - (offset - windowStart)};
  }
  // True when the bytes at hand end at `offset`, before the text does: a line that runs to there
  // goes on past them.
  bool endsBytesAtHand(std::size_t offset) const {
    return offset == windowStart + static_cast<std::size_t>(last - first) && offset < length;
  }
  // Reads on from `offset`, the start of a line that runs past the bytes at hand, until that line
  // is whole at hand, keeping every line from `keepFrom` (at most `offset`) where it lies. Views
  // into lines before `keepFrom` may no longer hold their bytes.
  void readOn(std::size_t offset, std::size_t keepFrom);
  // The line that starts at byte `offset`; `offset` moves to the start of the line after it, or
  // past the end of the text after the last line. Past the end, the line is empty. The line
  // before is no longer held.
  std::string_view next(std::size_t& offset) {
    std::string_view rest = from(offset);
    if (rest.data() == nullptr) return {};
    std::size_t length = lineLength(rest.data(), rest.size());
    if (length == rest.size() && endsBytesAtHand(offset + length)) {
      readOn(offset, offset);
      rest = from(offset);
      length = lineLength(rest.data(), rest.size());
    }
    offset += length + 1;
    return rest.substr(0, length);
  }

 private:
  // Bytes of the file from `start` on, `filled` of them read into room for `capacity`.
  struct window {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t start = 0;
    std::size_t filled = 0;
  };
  // Points `first` and `last` at the bytes at hand.
  void aim();
  // Reads into `into` from its end on, until it is full or holds the text's end.
  void fill(window& into) const;

  std::string whole;            // the text, when it is held whole
  pieceReader reader;           // what reads the file a piece at a time, or none
  fileDescriptor file;          // the file that reader reads, when it is one
  std::size_t length = 0;       // of the text
  std::size_t pieceBytes = 0;   // the window's first size
  window current;               // the bytes at hand
  window before;                // the window before it, where lines still held may lie
  std::vector<window> older;    // windows before that one with lines still held
  const char* first = nullptr;  // the bytes at hand: the text's from windowStart on
  const char* last = nullptr;
  std::size_t windowStart = 0;
  std::uint64_t count = 0;
};
