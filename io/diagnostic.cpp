// Script text is shown cluster by cluster. The excerpt cuts its line into clusters from a point
// a bounded reach before the caret, never from the line's start, so it costs the same on a line
// of any length. The reach holds the window's part before the caret, the caret's own cluster and
// one cluster more, within which the walk meets a true boundary and from there on cuts as a walk
// from the line's start would. Only a cluster longer than maxClusterBytes, or a run of regional
// indicators longer than the reach (whose pairs are counted from where the walk starts), can be
// cut otherwise, and those are no text that anyone reads. Where every byte the window can reach
// is ASCII, as in most lines, each is a cluster of its own, and the window is found byte by byte
// without the walk, to the same bytes; where each of those bytes is also one column, it is
// reckoned from the caret.
#include "io/diagnostic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "io/displayWidth.h"
#include "io/graphemeCluster.h"
#include "io/littleEndian.h"
#include "io/notableCharacters.h"
#include "io/utf8.h"

namespace {

// The window's reach in columns: before the caret, and in all.
constexpr int shownBeforeCaret = 60;
constexpr int shownInAll = 120;
// A quoted word's reach in columns.
constexpr int quotedColumns = 32;
// Zero-width clusters take no columns, so a reach in columns alone could take in a megabyte of
// them. 32 bytes a column bounds it in bytes too, and cuts no line of text: an emoji sequence
// takes at most 35 bytes for its two columns.
constexpr std::size_t bytesPerColumn = 32;

// The walk to the caret starts this far before the window's part before the caret, for the
// caret's own cluster and one more. That part takes a short reach in most lines, of 4 bytes a
// column at most; a line of emoji sequences, escapes or marks takes the long one.
constexpr std::size_t walkMargin = 2 * maxClusterBytes;
constexpr std::size_t bytesBeforeCaret = shownBeforeCaret * bytesPerColumn;
constexpr std::size_t shortReach = std::size_t{shownBeforeCaret} * 4 + walkMargin;
constexpr std::size_t longReach = bytesBeforeCaret + walkMargin;

constexpr int byteEscapeColumns = 4;  // \xHH
// A tab takes up to 8 columns, as many as it takes to reach the next tab stop; the window reckons
// with the most.
constexpr int tabColumns = 8;

constexpr std::size_t leastNumberWidth = 5;

// The clusters that a walk makes room for at its start, at most: those of the short reach and of
// the window's part after the caret, in a line of ASCII.
constexpr std::size_t walkedRoom = shortReach + shownInAll;

enum class tabs { shown, escaped };

// The characters that steer a terminal or the direction of the text rather than print.
bool isControl(char32_t point) {
  return point < 0x20 || (point >= 0x7f && point <= 0x9f) || point == 0x61c || point == 0x200e ||
         point == 0x200f || (point >= 0x202a && point <= 0x202e) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0x2028 || point == 0x2029 ||
         point == 0xfeff;
}

// Where the run of printable ASCII that starts at `at` ends, found eight bytes at a time: in an
// eight-byte number, subtracting 0x20 from each byte sets the high bit of one below 0x20 that is
// clear in the byte itself, and adding 1 sets it in 0x7f, which is set from 0x80 on. A borrow or
// a carry starts only at such a byte, so none of them marks a byte that is not.
std::size_t printableRunEnd(std::string_view text, std::size_t at) {
  constexpr std::uint64_t eachByte = 0x0101010101010101;
  constexpr std::uint64_t highBits = 0x80 * eachByte;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    const std::uint64_t bytes = littleEndianWord(text.data() + at);
    const std::uint64_t belowSpace = (bytes - 0x20 * eachByte) & ~bytes;
    const std::uint64_t pastTilde = (bytes + eachByte) | bytes;
    if (((belowSpace | pastTilde) & highBits) != 0) break;
  }
  while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x7e) ++at;
  return at;
}

void appendByteEscapes(std::string& out, std::string_view bytes) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char escape[] = {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0xf]};
    out.append(escape, sizeof escape);
  }
}

// \u{hex}, appended to `out` unless that is null; returns its columns.
int appendInvisible(std::string* out, char32_t point) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::array<char, 6> digits{};  // the last first; U+10FFFF has six
  std::size_t count = 0;
  for (char32_t rest = point; rest != 0 || count == 0; rest >>= 4) {
    digits[count++] = hexDigits[rest & 0xf];
  }
  if (out != nullptr) {
    out->append("\\u{");
    for (std::size_t i = count; i > 0; --i) *out += digits[i - 1];
    *out += '}';
  }
  return 4 + static_cast<int>(count);
}

// A cluster of script text as shown.
struct shownCluster {
  std::size_t start;   // in bytes of the text
  std::size_t length;  // in bytes
  int width;           // in columns
  bool byteEscapes;    // a control or a byte that is no UTF-8, shown as one \xHH a byte
  bool tab;            // shown as a tab
  bool asIs;           // shown as its own bytes
};

// Stands for a byte that is no UTF-8 among a cluster's code points.
constexpr char32_t notACharacter = 0x110000;

// The cluster [start, end) of `text` as script text: measured, and appended to `out` unless
// that is null.
shownCluster showCluster(std::string_view text, std::size_t start, std::size_t end, tabs tab,
                         std::string* out) {
  shownCluster shown{start, end - start, 0, false, false, false};
  if (end == start + 1 && text[start] >= 0x20 && text[start] <= 0x7e) {
    // Printable ASCII, the bulk of script text, without decoding.
    const bool backslash = text[start] == '\\';
    if (out != nullptr) out->append(backslash ? "\\\\" : text.substr(start, 1));
    shown.width = backslash ? 2 : 1;
    shown.asIs = !backslash;
    return shown;
  }
  // Its code points, each byte that is no UTF-8 standing for itself.
  std::array<char32_t, maxClusterBytes> points;  // the first `count` of them, as offsets
  std::array<std::size_t, maxClusterBytes + 1> offsets;
  std::size_t count = 0;
  std::size_t at = start;
  // A cluster holds at most maxClusterBytes bytes (graphemeClusters); nothing past is shown.
  for (; at < end && count < maxClusterBytes; ++count) {
    const std::size_t length = utf8Length(text, at);
    offsets[count] = at;
    points[count] = length == 0 ? notACharacter : decodeUtf8(text, at, length);
    at += std::max<std::size_t>(length, 1);
  }
  offsets[count] = at;
  // A control and a byte that is no UTF-8 are clusters of their own.
  if (count == 1 && (points[0] == notACharacter || isControl(points[0]))) {
    if (points[0] == '\t' && tab == tabs::shown) {
      if (out != nullptr) *out += '\t';
      shown.width = tabColumns;
      shown.tab = true;
      return shown;
    }
    shown.byteEscapes = true;
  }
  // Runs of code points shown as they are, between the escapes.
  const std::span<const char32_t> cluster(points.data(), count);
  std::size_t runStart = 0;
  const auto endRun = [&](std::size_t runEnd) {
    if (runEnd == runStart) {  // an escape at the cluster's start or end, or after another
      runStart = runEnd + 1;
      return;
    }
    if (out != nullptr) {
      out->append(text.substr(offsets[runStart], offsets[runEnd] - offsets[runStart]));
    }
    shown.width += displayWidth(cluster.subspan(runStart, runEnd - runStart));
    runStart = runEnd + 1;
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (points[i] == notACharacter || isControl(points[i])) {
      endRun(i);
      const std::string_view bytes = text.substr(offsets[i], offsets[i + 1] - offsets[i]);
      if (out != nullptr) appendByteEscapes(*out, bytes);
      shown.width += byteEscapeColumns * static_cast<int>(bytes.size());
    } else if (points[i] == '\\') {
      endRun(i);
      if (out != nullptr) *out += "\\\\";
      shown.width += 2;
    } else if (showsVisibly(cluster, i)) {
      endRun(i);
      shown.width += appendInvisible(out, points[i]);
    }
  }
  shown.asIs = runStart == 0;
  endRun(count);
  return shown;
}

shownCluster measureCluster(std::string_view text, std::size_t start, std::size_t end) {
  return showCluster(text, start, end, tabs::shown, nullptr);
}

// Whether the character at `at` is printable ASCII before an ASCII byte or the end, and so a
// cluster of its own (graphemeClusters::next, from ASCII's grapheme properties), shown as its
// byte or, for a backslash, doubled.
bool printableAlone(std::string_view line, std::size_t at) {
  return line[at] >= 0x20 && line[at] <= 0x7e &&
         (at + 1 == line.size() || static_cast<unsigned char>(line[at + 1]) < 0x80);
}

// A walk through a line's clusters, measured, up to the caret's.
struct walk {
  std::size_t from;                  // where it starts, taken for a boundary
  std::vector<shownCluster> walked;  // up to the one that holds the caret's byte, if any
  std::size_t end;                   // of the last one walked
  graphemeClusters clusters;         // on from there, once resumed
  bool behind = false;               // whether `clusters` lags behind `end`

  walk(std::string_view line, std::size_t from) : from(from), end(from), clusters(line, from) {}

  // The cluster that starts at `end`, whatever set it, measured; a printable character alone is
  // measured without the cut. A boundary comes after it, so the cut can start afresh there
  // (resume).
  shownCluster next(std::string_view line) {
    if (printableAlone(line, end)) {
      const bool backslash = line[end] == '\\';
      behind = true;
      return {end, 1, backslash ? 2 : 1, false, false, !backslash};
    }
    resume(line);
    return measureCluster(line, end, clusters.next());
  }
  // The cluster at `end`, walked.
  void step(std::string_view line) {
    walked.push_back(next(line));
    end += walked.back().length;
  }
  // `clusters` on from `end`.
  void resume(std::string_view line) {
    if (behind) clusters = graphemeClusters(line, end);
    behind = false;
  }
};

// The walk from `reach` bytes before the caret, or from the line's start.
walk walkTo(std::string_view line, std::size_t caret, std::size_t reach) {
  std::size_t from = caret > reach ? caret - reach : 0;
  for (int i = 0; i < 3 && from > 0 && from < line.size() && isContinuationByte(line[from]); ++i) {
    ++from;  // onto a character's start, or past a stray continuation byte
  }
  walk toCaret(line, from);
  // Room for the clusters of a line of text, whose every cluster is a byte or a few: the walk
  // then grows the list once or not at all.
  toCaret.walked.reserve(std::min({line.size() - from, caret - from + shownInAll, walkedRoom}) + 1);
  while (toCaret.end < line.size() && toCaret.end <= caret) {
    toCaret.step(line);
  }
  toCaret.resume(line);
  return toCaret;
}

// The window and the caret's line, from the clusters of a walk to the caret.
void appendWindow(std::string& out, std::string_view line, std::size_t caret, std::size_t margin) {
  // The clusters from the walk's start up to the caret's, which holds the caret's byte, and the
  // window's first: from the caret's cluster back while the reach before it lasts. The short
  // walk does when the cluster that ends that reach lies past where the walk may cut otherwise.
  walk toCaret(line, 0);
  std::size_t before = 0, first = 0, caretStart = 0;
  int columns = 0;
  for (const std::size_t reach : {shortReach, longReach}) {
    toCaret = walkTo(line, caret, reach);
    const std::vector<shownCluster>& walked = toCaret.walked;
    caretStart = caret < line.size() ? walked.back().start : line.size();
    before = walked.size() - (caret < line.size() ? 1 : 0);
    first = before;
    columns = 0;
    while (first > 0) {
      const shownCluster& previous = walked[first - 1];
      if (columns + previous.width > shownBeforeCaret ||
          caretStart - previous.start > bytesBeforeCaret) {
        break;
      }
      columns += previous.width;
      --first;
    }
    if (toCaret.from == 0 || (first > 0 && walked[first - 1].start >= toCaret.from + walkMargin)) {
      break;
    }
  }
  std::vector<shownCluster>& walked = toCaret.walked;
  std::size_t end = toCaret.end;
  if (first < before && walked[first].start > 0) {
    // A zero-width cluster right after the leading "..." would combine with the dots.
    while (first < before && walked[first].width == 0) ++first;
  }
  const std::size_t start = first < walked.size() ? walked[first].start : caretStart;
  if (caret < line.size()) columns += walked.back().width;
  while (end < line.size()) {
    toCaret.end = end;
    const shownCluster cluster = toCaret.next(line);
    const std::size_t next = end + cluster.length;
    if (columns + cluster.width > shownInAll || next - start > shownInAll * bytesPerColumn) break;
    walked.push_back(cluster);
    columns += cluster.width;
    end = next;
  }

  if (start > 0) out += "...";
  // Clusters shown as they are, one after another, go in one piece.
  std::size_t asIsFrom = start;
  for (std::size_t i = first; i < walked.size(); ++i) {
    const shownCluster& cluster = walked[i];
    if (!cluster.asIs) {
      out.append(line.substr(asIsFrom, cluster.start - asIsFrom));
      showCluster(line, cluster.start, cluster.start + cluster.length, tabs::shown, &out);
      asIsFrom = cluster.start + cluster.length;
    }
  }
  out.append(line.substr(asIsFrom, end - asIsFrom));
  if (end < line.size()) out += "...";
  out += '\n';

  out.append(margin, ' ').append(" | ");
  if (start > 0) out += "   ";
  std::size_t spaces = 0;  // not yet appended
  for (std::size_t i = first; i < before; ++i) {
    const shownCluster& cluster = walked[i];
    if (cluster.tab) {
      out.append(spaces, ' ') += '\t';
      spaces = 0;
    } else {
      spaces += static_cast<std::size_t>(cluster.width);
    }
  }
  out.append(spaces, ' ');
  if (before < walked.size() && walked[before].byteEscapes) {
    // Under the escape of the caret's own byte, where a control is escaped byte by byte.
    out.append(static_cast<std::size_t>(byteEscapeColumns) * (caret - caretStart), ' ');
  }
  out += "^\n";
}

// A byte of plain script text: ASCII, but the line feed that no line holds (after a carriage
// return the two would make one cluster). Printable ASCII is shown as it is, but a backslash,
// which is doubled; a tab stays a tab; any other is a control, escaped. The columns of each, and
// 0 for a byte that is not plain.
constexpr auto plainWidths = [] {
  std::array<unsigned char, 0x100> widths{};
  for (std::size_t c = 0; c < 0x80; ++c) {
    widths[c] = c == '\t'                ? tabColumns
                : c == '\\'              ? 2
                : c >= 0x20 && c <= 0x7e ? 1
                                         : byteEscapeColumns;
  }
  widths['\n'] = 0;
  return widths;
}();
int plainWidth(char c) { return plainWidths[static_cast<unsigned char>(c)]; }
bool isPlain(char c) { return plainWidth(c) != 0; }
bool isPrintable(char c) { return c >= 0x20 && c <= 0x7e; }

// The bytes around `caret` that the window can take in or measure, and one more on each side: at
// most shownBeforeCaret before the caret and shownInAll in all are taken in, and one more on each
// side measured.
std::string_view aroundCaret(std::string_view line, std::size_t caret) {
  const std::size_t from = caret > shownBeforeCaret + 2 ? caret - shownBeforeCaret - 2 : 0;
  const std::size_t to = std::min(line.size(), caret + shownInAll + 2);
  return line.substr(from, to - from);
}

// Whether the bytes around the caret are all plain. Each byte taken in or measured then lies
// between plain bytes, and so is a cluster of its own (ASCII takes part in no longer cluster but
// CR LF), of a column or more.
bool allPlain(std::string_view around) {
  return std::all_of(around.begin(), around.end(), isPlain);
}

// Whether they are all shown as they are, a column each: printable, and no backslash.
bool allOneColumn(std::string_view around) {
  return printableRunEnd(around, 0) == around.size() && around.find('\\') == std::string_view::npos;
}

// The window and the caret's line of a line that is one column a byte around the caret
// (allOneColumn of aroundCaret): appendPlainWindow's, each byte a column, reckoned from where the
// caret is.
void appendOneColumnWindow(std::string& out, std::string_view line, std::size_t caret,
                           std::size_t margin) {
  const std::size_t start = caret > shownBeforeCaret ? caret - shownBeforeCaret : 0;
  const std::size_t end = std::min(line.size(), start + shownInAll);
  if (start > 0) out += "...";
  out.append(line.substr(start, end - start));
  if (end < line.size()) out += "...";
  out += '\n';

  out.append(margin, ' ').append(" | ");
  if (start > 0) out += "   ";
  out.append(caret - start, ' ');
  out += "^\n";
}

// The window and the caret's line of a line that is plain around the caret (allPlain of
// aroundCaret): the window that appendWindow finds, found byte by byte.
void appendPlainWindow(std::string& out, std::string_view line, std::size_t caret,
                       std::size_t margin) {
  std::size_t start = caret;
  int columns = 0;
  while (start > 0 && columns + plainWidth(line[start - 1]) <= shownBeforeCaret) {
    columns += plainWidth(line[--start]);
  }
  std::size_t end = caret;
  if (end < line.size()) columns += plainWidth(line[end++]);
  while (end < line.size() && columns + plainWidth(line[end]) <= shownInAll) {
    columns += plainWidth(line[end++]);
  }

  if (start > 0) out += "...";
  for (std::size_t at = start; at < end;) {
    // A run shown as it is, the bytes of one column, then a byte that is not.
    std::size_t run = at;
    while (run < end && plainWidth(line[run]) == 1) ++run;
    out.append(line.substr(at, run - at));
    if (run == end) break;
    if (line[run] == '\\') {
      out += "\\\\";
    } else if (line[run] == '\t') {
      out += '\t';
    } else {
      appendByteEscapes(out, line.substr(run, 1));
    }
    at = run + 1;
  }
  if (end < line.size()) out += "...";
  out += '\n';

  out.append(margin, ' ').append(" | ");
  if (start > 0) out += "   ";
  std::size_t spaces = 0;  // not yet appended
  for (std::size_t at = start; at < caret; ++at) {
    if (line[at] == '\t') {
      out.append(spaces, ' ') += '\t';
      spaces = 0;
    } else {
      spaces += static_cast<std::size_t>(plainWidth(line[at]));
    }
  }
  out.append(spaces, ' ');
  out += "^\n";
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // A run of printable ASCII, most of a message, is appended in one piece.
    const std::size_t printable = printableRunEnd(text, at);
    if (printable != at) {
      out.append(text, at, printable - at);
      at = printable;
      continue;
    }
    const std::size_t length = utf8Length(text, at);
    const std::string_view bytes = text.substr(at, std::max<std::size_t>(length, 1));
    if (length == 0 || isControl(decodeUtf8(text, at, length))) {
      appendByteEscapes(out, bytes);
    } else {
      out.append(bytes);
    }
    at += bytes.size();
  }
}

std::string escapeForTerminal(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  appendEscaped(escaped, text);
  return escaped;
}

void appendQuotedWord(std::string& out, std::string_view word) {
  out += '"';
  int columns = 0;
  std::size_t at = 0;
  // Plain bytes before more, most of a word, are a cluster each; from where they end the
  // clusters are cut as from the word's start (graphemeClusters).
  while (at < word.size() && isPlain(word[at]) &&
         (at + 1 == word.size() || isPlain(word[at + 1]))) {
    // Bytes shown as they are, a column each, go in one piece while the columns last: each but
    // the last lies before another, and the last is taken only before a plain byte, as below.
    std::size_t run = at;
    const auto room = static_cast<std::size_t>(quotedColumns - columns);
    while (run < word.size() && run - at < room && plainWidth(word[run]) == 1) ++run;
    if (run < word.size() && !isPlain(word[run])) --run;
    if (run > at) {
      out.append(word, at, run - at);
      columns += static_cast<int>(run - at);
      at = run;
      continue;
    }
    const char c = word[at];
    const int width = c == '\\' ? 2 : isPrintable(c) ? 1 : byteEscapeColumns;
    if (columns + width > quotedColumns) break;
    if (c == '\\') {
      out += "\\\\";
    } else if (isPrintable(c)) {
      out += c;
    } else {
      appendByteEscapes(out, word.substr(at, 1));
    }
    columns += width;
    ++at;
  }
  graphemeClusters clusters(word, at);
  bool behind = false;  // whether `clusters` lags behind `at`
  std::string shown;
  while (at < word.size()) {
    if (printableAlone(word, at)) {
      // A cluster of its own, after which the cut can start afresh (walk::next).
      const bool backslash = word[at] == '\\';
      const int width = backslash ? 2 : 1;
      if (columns + width > quotedColumns || at + 1 > quotedColumns * bytesPerColumn) break;
      out.append(backslash ? "\\\\" : word.substr(at, 1));
      columns += width;
      ++at;
      behind = true;
      continue;
    }
    if (behind) clusters = graphemeClusters(word, at);
    behind = false;
    const std::size_t end = clusters.next();
    shown.clear();
    const shownCluster cluster = showCluster(word, at, end, tabs::escaped, &shown);
    if (columns + cluster.width > quotedColumns || end > quotedColumns * bytesPerColumn) break;
    out.append(shown);
    columns += cluster.width;
    at = end;
  }
  if (at < word.size()) out += "...";
  out += '"';
}

std::string quoteWord(std::string_view word) {
  std::string quoted;
  appendQuotedWord(quoted, word);
  return quoted;
}

void appendColumn(std::string& out, std::uint64_t lineNumber, std::string_view line,
                  std::size_t column) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t caret = std::min(column == 0 ? 0 : column - 1, line.size());

  // The line number, right-aligned in the margin, then the window; the margin alone under it,
  // then the caret.
  std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 1> digits;
  const std::size_t digitCount = static_cast<std::size_t>(
      std::to_chars(digits.data(), digits.data() + digits.size(), lineNumber).ptr - digits.data());
  const std::size_t margin = std::max(leastNumberWidth, digitCount);
  out.append(margin - digitCount, ' ').append(digits.data(), digitCount).append(" | ");
  const std::string_view around = aroundCaret(line, caret);
  if (allOneColumn(around)) {
    appendOneColumnWindow(out, line, caret, margin);
  } else if (allPlain(around)) {
    appendPlainWindow(out, line, caret, margin);
  } else {
    appendWindow(out, line, caret, margin);
  }
}

std::string showColumn(std::uint64_t lineNumber, std::string_view line, std::size_t column) {
  std::string shown;
  appendColumn(shown, lineNumber, line, column);
  return shown;
}
