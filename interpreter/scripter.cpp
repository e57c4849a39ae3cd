// Loading a script, the run loop with its trace, and the dispatch of each line's command.
#include "interpreter/scripter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "interpreter/tokenCursor.h"
#include "io/writer.h"
#include "store/memory.h"

namespace {

constexpr std::size_t operandCount = 4;  // the command word and the three words after it

// Reads everything `fd` holds into `text`. The length the file reports is only a first guess:
// reading goes on to the end of the file, however long it is or turns out to be.
std::error_code readAll(int fd, std::string& text) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    text.resize(static_cast<std::size_t>(status.st_size));
  }
  std::size_t filled = 0;
  char probe[4096];
  for (;;) {
    bool full = filled == text.size();
    char* into = full ? probe : text.data() + filled;
    std::size_t room = full ? sizeof probe : text.size() - filled;
    ssize_t got = ::read(fd, into, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {errno, std::generic_category()};
    }
    if (got == 0) break;
    if (full) {
      text.append(probe, static_cast<std::size_t>(got));
    }
    filled += static_cast<std::size_t>(got);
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

// Puts the first operandCount tokens of `line` into `tokens`, or, for the trace, walks every
// token and writes each one followed by a space. When the tokens cover the line one space apart,
// that echo is the line itself and a space, written in one piece; otherwise a second walk writes
// the tokens one by one.
void cutTokens(std::string_view line, tokenList& tokens, writer* echo) {
  tokens.clear();
  tokenCursor cursor(line);
  std::string_view token;
  if (echo == nullptr) {
    while (tokens.size() < operandCount && (token = cursor.next()).data() != nullptr) {
      tokens.push_back(token);
    }
    return;
  }
  std::size_t expected = 0;  // where in the line the next token starts if they are one space apart
  bool spaced = true;
  while ((token = cursor.next()).data() != nullptr) {
    if (tokens.size() < operandCount) tokens.push_back(token);
    const auto start = static_cast<std::size_t>(token.data() - line.data());
    spaced = spaced && start == expected && (start == 0 || line[start - 1] == ' ');
    expected = start + token.size() + 1;
  }
  if (spaced && expected == line.size() + 1) {
    echo->write(line);
    echo->write(" ");
    return;
  }
  tokenCursor again(line);
  while ((token = again.next()).data() != nullptr) {
    echo->write(token);
    echo->write(" ");
  }
}

}  // namespace

scripter::scripter(writer& out) : vars(std::make_unique<memory>()), out(out) {}

scripter::~scripter() = default;

std::error_code scripter::loadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  std::string text;
  std::error_code failure;
  try {
    failure = readAll(fd, text);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (failure) return failure;
  std::size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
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
  for (std::size_t start = 0;;) {
    const std::size_t found = text.find(delimiter, start);
    pieces.emplace_back(text.substr(start, found - start));
    if (found == std::string_view::npos) return pieces;
    start = found + delimiter.size();
  }
}

void scripter::init() {
  lineIndex = -1;
  nextLineStart = 0;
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
  ++lineIndex;
  currentLine = lines.next(nextLineStart);
  currentTrimmed = trim(currentLine);
  const std::string_view line = currentTrimmed;
  if (line.empty()) return std::nullopt;
  // The statements read four tokens at most: the rest of a line is cut only for the trace.
  cutTokens(line, lineTokens, debugOn ? &out : nullptr);
  const tokenList& tokens = lineTokens;
  if (tokens.empty()) {
    // A comment: the trace shows the line itself.
    if (debugOn) out.write(line);
    return std::nullopt;
  }
  if (debugOn) out.lineEnd();

  switch (commands.getCommand(tokens[0])) {
    case setCommand:
      if (operand(tokens, 2) != "=") {
        out.write("error ");
        out.lineEnd();
        return stopAt(tokens, 2, "\"=\" expected as the third word of set");
      }
      method_set(tokens);
      break;
    case addCommand:
      return method_add(tokens);
    case dumpCommand:
      vars->dump(out);
      break;
    case debugCommand:
      debugOn = getBool(operand(tokens, 1));
      break;
    case subCommand:  // reserved: it does nothing
    default:          // not a command: the line does nothing
      break;
  }
  return std::nullopt;
}

scriptStop scripter::stopAt(const tokenList& tokens, std::size_t position,
                            std::string reason) const {
  const char* word = position < tokens.size() ? tokens[position].data()
                                              : currentTrimmed.data() + currentTrimmed.size();
  return {static_cast<std::uint64_t>(lineIndex) + 1,
          static_cast<std::size_t>(word - currentLine.data()) + 1, std::move(reason),
          std::string(currentLine)};
}

bool scripter::getBool(std::string_view text) {
  return equalsFolded(text, "on") || equalsFolded(text, "true");
}
