// Loading a script, the run loop with its trace, and the dispatch of each line's command.
//
// The cursor stands before the first line (lineIndex -1, nextLineStart 0) until a line begins;
// then cursor.line is the line at lineIndex, cursor.trimmed its trimmed form, and nextLineStart
// the byte just past its line feed, where the next line starts.
#include "interpreter/scripter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "interpreter/tokenCursor.h"
#include "io/diagnostic.h"
#include "io/writer.h"
#include "store/memory.h"

namespace {

// Reads what `fd` holds into `text`, up to its first byte 0 or its end. The length the file
// reports is only a first guess: reading goes on to the end of the file, however long it is or
// turns out to be, but stops at a byte 0, so that a device that never ends is read no further.
std::error_code readScript(int fd, std::string& text) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    text.resize(static_cast<std::size_t>(status.st_size));
  }
  std::size_t filled = 0;
  char probe[4096];
  for (;;) {
    const bool full = filled == text.size();
    char* into = full ? probe : text.data() + filled;
    const std::size_t room = full ? sizeof probe : text.size() - filled;
    const ssize_t got = ::read(fd, into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {errno, std::generic_category()};
    }
    if (got == 0) break;
    const auto* zero =
        static_cast<const char*>(std::memchr(into, '\0', static_cast<std::size_t>(got)));
    const std::size_t kept =
        zero == nullptr ? static_cast<std::size_t>(got) : static_cast<std::size_t>(zero - into);
    if (full) text.append(probe, kept);
    filled += kept;
    if (zero != nullptr) break;
  }
  text.resize(filled);
  return {};
}

// The decimal digits of a count that goes up by one at a time, kept as text, so that the trace
// writes a line's number without working out its digits.
class decimalCounter {
 public:
  std::string_view text() const { return {digits + first, sizeof digits - first}; }
  void increment() {
    for (std::size_t i = sizeof digits; i-- > first;) {
      if (digits[i] != '9') {
        ++digits[i];
        return;
      }
      digits[i] = '0';
    }
    digits[--first] = '1';
  }

 private:
  char digits[24] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                     '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  std::size_t first = sizeof digits - 1;  // "0"
};

}  // namespace

scripter::scripter(writer& out, warningSink warnings)
    : vars(std::make_unique<memory>()),
      out(out),
      warnings(std::move(warnings)),
      warningsWanted(static_cast<bool>(this->warnings)) {}

scripter::~scripter() = default;

std::error_code scripter::loadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  std::string text;
  std::error_code failure;
  try {
    failure = readScript(fd, text);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (failure) return failure;
  loadString(std::move(text));
  return {};
}

int scripter::loadString(std::string text) {
  lines = lineList(std::move(text));
  init();
  return 1;
}

std::vector<std::string> scripter::split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces;
  for (std::size_t offset = 0; offset <= text.size();) {
    pieces.emplace_back(nextPiece(text, delimiter, offset));
  }
  return pieces;
}

void scripter::init() {
  cursor = lineCursor{};
  debugOn = false;
}

stopOrNone scripter::run() {
  out.write("source lines : ");
  out.writeNumber(lines.size());
  out.lineEnd();
  out.lineEnd();
  decimalCounter number;  // i, as the trace writes it
  for (std::uint64_t i = 0; i < lines.size(); ++i, number.increment()) {
    if (debugOn) {
      out.write(number.text());
      out.write(" : ");
    }
    if (stopOrNone stop = runStep()) return stop;
    // The flag as the line left it: a line that turns the trace on gets its line end here.
    if (debugOn) out.lineEnd();
  }
  out.lineEnd();
  return std::nullopt;
}

stopOrNone scripter::runStep() {
  ++cursor.lineIndex;
  cursor.line = lines.next(cursor.nextLineStart);
  cursor.trimmed = trim(cursor.line);
  const std::string_view line = cursor.trimmed;
  if (line.empty()) {
    // A line of one character, a typo that is easy to miss, is told; blank lines are not.
    if (cursor.line.size() == 1 && cursor.line != "#" && cursor.line != " " &&
        cursor.line != "\t" && cursor.line != "\r") {
      warnAtWord(cursor.line, [] { return "a line of one character is skipped"; });
    }
    return std::nullopt;
  }
  // The statements read the first words only: the rest of a line is cut for the trace alone.
  getTarken(line, lineTokens, tokensCut, debugOn ? &out : nullptr);
  const tokenList& tokens = lineTokens;
  if (tokens.empty()) {
    // A comment: the trace shows the line itself.
    if (debugOn) out.write(line);
    return std::nullopt;
  }
  if (debugOn) out.lineEnd();

  const std::uint64_t warningsBefore = warningsGiven;
  std::size_t wordsRead = 0;  // the words the statement reads, its command word included
  switch (commands.getCommand(tokens[0])) {
    case setCommand:
      if (operand(tokens, 2) != "=") {
        out.write("error ");
        out.lineEnd();
        std::string reason = "\"=\" expected as the third word of set";
        // An empty word before it is the likely slip: say what made it.
        for (std::size_t i = 1; i <= 2 && i < tokens.size(); ++i) {
          if (tokens[i].empty()) {
            reason += "; " + emptyWordCause(tokens[i]);
            break;
          }
        }
        return stopAt(tokens, 2, std::move(reason));
      }
      method_set(tokens);
      wordsRead = 4;
      break;
    case addCommand:
      if (stopOrNone stop = method_add(tokens)) return stop;
      wordsRead = 3;
      break;
    case dumpCommand:
      vars->dump(out);
      wordsRead = 1;
      break;
    case debugCommand: {
      const std::string_view word = operand(tokens, 1);
      debugOn = getBool(word);
      if (!debugOn && !equalsFolded(word, "off") && !equalsFolded(word, "false")) {
        warnAt(tokens, 1, [&] {
          std::string reason = "debug switches the trace off: ";
          if (tokens.size() < 2) return reason + "on or off is missing after it";
          if (word.empty()) return reason + "the word after it is empty; " + emptyWordCause(word);
          return reason + quoted(word) + " is neither on nor off";
        });
      }
      wordsRead = 2;
      break;
    }
    case subCommand:
      warnAt(tokens, 0, [&] { return "sub is reserved and does nothing"; });
      break;
    default:
      warnOfUnknownCommand(tokens);
      break;
  }
  // One warning a line: words past the statement's are told only when nothing else was.
  if (warningsGiven == warningsBefore && wordsRead != 0 && hasWordsPast(tokens, wordsRead))
    warnOfExtraWords(tokens, wordsRead);
  return std::nullopt;
}

void scripter::warnOfExtraWords(const tokenList& tokens, std::size_t position) {
  const auto warnOf = [this](std::string_view word) {
    warnAtWord(word, [&] { return "extra words from " + quoted(word) + " on are ignored"; });
  };
  for (std::size_t i = position; i < tokens.size(); ++i) {
    if (!tokens[i].empty()) return warnOf(tokens[i]);
  }
  // The word is past the last token cut.
  const std::string_view line = cursor.trimmed;
  const std::string_view last = tokens.back();
  tokenCursor rest(line, static_cast<std::size_t>(last.data() + last.size() - line.data()));
  for (std::string_view word = rest.next(); word.data() != nullptr; word = rest.next()) {
    if (!word.empty()) return warnOf(word);
  }
}

void scripter::warnOfUnknownCommand(const tokenList& tokens) {
  const std::string_view word = tokens[0];
  // A line of nothing but spaces, tabs and carriage returns is blank, whatever its words.
  if (cursor.trimmed.find_first_not_of(" \t\r") == std::string_view::npos) return;
  if (word.empty()) {
    const char first = cursor.trimmed.front();
    warnAt(tokens, 0, [&] {
      return first == '\t' ? "the first word is empty: a tab is not skipped as leading spaces are"
                           : "the first word is empty: the line starts with a carriage return";
    });
    return;
  }
  constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
  if (word.substr(0, byteOrderMark.size()) == byteOrderMark) {
    const std::string_view rest = word.substr(byteOrderMark.size());
    warnAt(tokens, 0, [&] {
      return commands.getCommand(rest) != -1
                 ? "a byte order mark comes before " + quoted(rest) + "; save the file without it"
                 : "unknown command " + quoted(rest) + " after a byte order mark";
    });
    return;
  }
  // A command word in quotes: the quotes are the slip.
  if (getTarkenType(word) == stringLiteral && commands.getCommand(getStr(word)) != -1) {
    warnAt(tokens, 0,
           [&] { return "unknown command " + quoted(word) + ": a command word takes no quotes"; });
    return;
  }
  warnAt(tokens, 0, [&] {
    const std::string_view closest = commands.closestCommand(word);
    return "unknown command " + quoted(word) +
           (closest.empty() ? "" : "; did you mean " + quoted(closest) + "?");
  });
}

scriptStop scripter::stopAt(const tokenList& tokens, std::size_t position,
                            std::string reason) const {
  return {static_cast<std::uint64_t>(cursor.lineIndex) + 1, columnOf(tokens, position),
          std::move(reason), std::string(cursor.line)};
}

std::size_t scripter::columnOfWord(std::string_view word) const {
  const char* at = word.data();
  if (at == nullptr) {
    std::string_view shown = cursor.trimmed;
    if (!shown.empty() && shown.back() == '\r') shown.remove_suffix(1);
    at = shown.data() + shown.size();
  }
  return static_cast<std::size_t>(at - cursor.line.data()) + 1;
}

bool scripter::getBool(std::string_view text) {
  return equalsFolded(text, "on") || equalsFolded(text, "true");
}
