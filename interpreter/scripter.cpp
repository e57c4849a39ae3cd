// Loading a script, the run loop with its trace, and the dispatch of each line's command.
#include "interpreter/scripter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "io/writer.h"
#include "store/memory.h"

namespace {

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
  std::size_t offset = 0;
  while (offset != std::string_view::npos) {
    pieces.emplace_back(nextPiece(text, offset, delimiter));
  }
  return pieces;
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
  for (std::uint64_t i = 0; i < lines.size(); ++i) {
    if (debugOn) {
      out.writeNumber(static_cast<std::int64_t>(i));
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
  getTarken(line, lineTokens);
  const tokenList& tokens = lineTokens;
  if (debugOn) {
    for (std::string_view token : tokens) {
      out.write(token);
      out.write(" ");
    }
  }
  if (tokens.empty()) {
    // A comment: the trace shows the line itself.
    if (debugOn) out.write(line);
    return std::nullopt;
  }
  if (debugOn) out.lineEnd();

  switch (commands.getCommand(tokens[0])) {
    case commandList::setCommand:
      if (operand(tokens, 2) != "=") {
        out.write("error ");
        out.lineEnd();
        return stopAt(tokens, 2, "\"=\" expected as the third word of set");
      }
      method_set(tokens);
      break;
    case commandList::addCommand:
      return method_add(tokens);
    case commandList::dumpCommand:
      vars->dump(out);
      break;
    case commandList::debugCommand:
      debugOn = getBool(operand(tokens, 1));
      break;
    case commandList::subCommand:  // reserved: it does nothing
    default:                       // not a command: the line does nothing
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
