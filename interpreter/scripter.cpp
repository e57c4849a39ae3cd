// Loading a script, the run loop with its trace, and the dispatch of each line's command.
//
// The cursor stands before the first line (lineIndex -1, no current line) until a line begins;
// then cursor.current is the line at lineIndex as `ahead` read it, and `ahead` holds the lines
// after it that it has read.
#include "interpreter/scripter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "interpreter/lexer.h"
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

}  // namespace

scripter::scripter(writer& out, warningSink warnings)
    : vars(std::make_unique<memory>()),
      out(out),
      tracer(out),
      warnings(std::move(warnings)),
      warningsWanted(static_cast<bool>(this->warnings)) {}

scripter::~scripter() = default;

std::error_code scripter::loadFile(const std::string& path) {
  fileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return {errno, std::generic_category()};
  // A large regular file is read as its lines are asked for; anything else is read whole now.
  struct stat status {};
  if (fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) > lineList::windowBytes) {
    return loadOpenFile(std::move(file));
  }
  std::string text;
  const std::error_code failure = readScript(file.get(), text);
  if (failure) return failure;
  loadString(std::move(text));
  return {};
}

std::error_code scripter::loadOpenFile(fileDescriptor file, std::size_t windowBytes) {
  const std::error_code failure = lines.readFile(std::move(file), windowBytes);
  init();
  return failure;
}

std::error_code scripter::loadPieces(lineList::pieceReader read, std::size_t windowBytes) {
  const std::error_code failure = lines.readPieces(std::move(read), windowBytes);
  init();
  return failure;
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
  ahead.restart(lines, *vars);
  debugOn = false;
  tracer.restart();
}

stopOrNone scripter::run() {
  out.write("source lines : ");
  out.writeNumber(lines.size());
  out.lineEnd();
  out.lineEnd();
  const std::uint64_t count = lines.size();
  for (std::uint64_t i = 0; i < count; ++i) {
    if (debugOn) tracer.lineStart(i);
    if (stopOrNone stop = runStep()) return stop;
    // The flag as the line left it: a line that turns the trace on gets its line end here.
    if (debugOn) tracer.lineEnd();
  }
  out.lineEnd();
  return std::nullopt;
}

stopOrNone scripter::runStep() {
  // Trim and cut, done ahead: the statements read the first words only, and the trace walks the
  // rest itself.
  const preparedLine& prepared = ahead.next();
  ++cursor.lineIndex;
  cursor.current = &prepared;
  const std::string_view line = prepared.trimmed;
  const tokenList& tokens = prepared.tokens;
  if (line.empty()) {
    // A line of one character, a typo that is easy to miss, is told; blank lines are not.
    const std::string_view written = prepared.line;
    if (written.size() == 1 && written != "#" && !isSeparator(written[0])) {
      warn({fault::oneCharacterLine, written}, tokens);  // the line has none
    }
    return std::nullopt;
  }
  // Echo.
  if (tokens.empty()) {
    if (debugOn) tracer.comment(line);
    return std::nullopt;
  }
  if (debugOn) tracer.words(line, tokens, commandList::mostWordsRead);
  // Dispatch, then at most one warning: a word past those the statement reads is told only when
  // nothing else was.
  lineFinding finding = dispatch(prepared);
  if (isStop(finding.what)) return stopFor(finding, tokens);
  if (finding.what == fault::none) return std::nullopt;
  warn(finding, tokens);
  return std::nullopt;
}

lineFinding scripter::dispatch(const preparedLine& line) {
  const tokenList& tokens = line.tokens;
  const int command = line.command;
  // Most lines are add and set: tested first, one at a time, where a table of jumps for every
  // command would be harder for the processor to foresee.
  if (command == addCommand) {
    if (lineFinding finding = method_add(tokens, line.lookups); finding.what != fault::none) {
      return finding;
    }
  } else if (command == setCommand) {
    if (operand(tokens, 2) != "=") {
      out.write("error ");
      out.lineEnd();
      return {fault::setWithoutEquals, operand(tokens, 2)};
    }
    if (lineFinding finding = method_set(tokens, line.lookups); finding.what != fault::none) {
      return finding;
    }
  } else if (command == dumpCommand) {
    vars->dump(out);
  } else if (command == debugCommand) {
    const std::string_view word = operand(tokens, 1);
    debugOn = getBool(word);
    if (!debugOn && !equalsFolded(word, "off") && !equalsFolded(word, "false")) {
      return {fault::debugNeitherOnNorOff, word};
    }
  } else if (command == subCommand) {
    return {fault::subReserved, tokens[0]};
  } else {
    return unknownCommand(tokens);
  }
  const std::string_view extra = wordPast(tokens, commandList::wordsRead(command));
  if (extra.data() != nullptr) return {fault::extraWords, extra};
  return {};
}

lineFinding scripter::unknownCommand(const tokenList& tokens) const {
  const std::string_view word = tokens[0];
  // A line of nothing but separators is blank, whatever its words.
  const std::string_view line = cursor.current->trimmed;
  if (std::all_of(line.begin(), line.end(), isSeparator)) return {};
  if (word.empty()) return {fault::emptyFirstWord, word};
  if (word.substr(0, byteOrderMark.size()) == byteOrderMark) return {fault::byteOrderMark, word};
  // A command word in quotes: the quotes are the slip.
  if (getTarkenType(word) == stringLiteral && commands.getCommand(getStr(word)) != -1) {
    return {fault::quotedCommand, word};
  }
  return {fault::unknownCommand, word};
}

std::string_view scripter::wordPast(const tokenList& tokens, std::size_t position) const {
  for (std::size_t i = position; i < tokens.size(); ++i) {
    if (!tokens[i].empty()) return tokens[i];
  }
  if (tokens.size() < commandList::mostWordsRead) return {};  // the line had no more tokens
  // Past the last token cut: most lines end there, or have only separators after it, which is
  // checked byte by byte before any word is cut.
  const std::string_view line = cursor.current->trimmed;
  const std::string_view last = tokens.back();
  const auto rest = static_cast<std::size_t>(last.data() + last.size() - line.data());
  if (std::all_of(line.begin() + static_cast<std::ptrdiff_t>(rest), line.end(), isSeparator)) {
    return {};
  }
  tokenCursor words = tokenCursor::after(line, last);
  for (std::string_view word = words.next(); word.data() != nullptr; word = words.next()) {
    if (!word.empty()) return word;
  }
  return {};
}

void scripter::warn(const lineFinding& finding, const tokenList& tokens) {
  ++warningsGiven;
  if (!warningsWanted) return;
  const lineContext context{cursor.current->line, cursor.current->trimmed, tokens};
  warningsWanted = warnings(scriptWarning{static_cast<std::uint64_t>(cursor.lineIndex) + 1,
                                          columnOf(finding.word), describe(finding, context),
                                          cursor.current->line});
}

scriptStop scripter::stopFor(const lineFinding& finding, const tokenList& tokens) const {
  const lineContext context{cursor.current->line, cursor.current->trimmed, tokens};
  return {static_cast<std::uint64_t>(cursor.lineIndex) + 1, columnOf(finding.word),
          describe(finding, context), std::string(cursor.current->line)};
}

std::size_t scripter::columnOf(std::string_view word) const {
  const char* at = word.data();
  if (at == nullptr) {
    std::string_view shown = cursor.current->trimmed;
    while (!shown.empty() && isSeparator(shown.back())) shown.remove_suffix(1);
    at = shown.data() + shown.size();
  }
  return static_cast<std::size_t>(at - cursor.current->line.data()) + 1;
}

bool scripter::getBool(std::string_view text) {
  return equalsFolded(text, "on") || equalsFolded(text, "true");
}
