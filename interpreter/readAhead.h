#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interpreter/commandList.h"
#include "interpreter/lineList.h"
#include "interpreter/messages.h"
#include "store/memory.h"
#include "store/nameIndex.h"

// What a line's statement looks up in the store, worked out when the line was read. For set and
// add: token 1 (empty when the line has none). For add, also token 2's token class, its value
// when it is an integer, and token 2 when it is a name. A name is found among the store's
// variables found lately, or else hashed.
struct lineLookups {
  nameLookup name;
  nameLookup value;
  int valueClass = 0;        // a tokenClass for add; 0 for every other line
  std::int32_t integer = 0;  // the value of token 2 when it is an integerLiteral
  std::size_t names = 0;     // the names looked up: 0, 1 (name) or 2 (name and value)
};

// A line as the run loop takes it: found, trimmed and cut, its command known and its lookups
// worked out.
struct preparedLine {
  std::string_view line;     // as written, without its line feed
  std::string_view trimmed;  // the same line trimmed
  tokenList tokens;          // its first commandList::mostWordsRead tokens; none for a comment
  int command = -1;          // the number of its first token's command, -1 when it names none
  lineLookups lookups;
};

// Reads a script's lines, each once: it is found, trimmed and cut, and the names its statement
// will look up are hashed. Once the store is too large for the caches, lines are read some way
// ahead of the one that runs, and the slots of their names asked for from memory; halfway to
// their turn, the variables those slots hold are asked for too. The waits for memory of the
// coming lines then overlap with the running of this one, where each line would otherwise wait
// in turn. Reading changes nothing: a line read ahead of one that stops the run is never seen.
class readAhead {
 public:
  // Before the first line of `lines`, whose names `vars` will be asked for; both outlive the walk.
  void restart(lineList& lines, const memory& vars);
  // The next line, read ahead of its turn. The line that the call before gave is no longer held.
  // Past the last line, an empty one.
  const preparedLine& next();

 private:
  // The most lines held: the one handed out last and those read after it. A power of two.
  static constexpr std::size_t depth = 16;

  // Reads the line at `offset` into `entry`, and asks for the slots of its names; the lines held
  // are those from byte `keepFrom` on.
  void read(preparedLine& entry, std::size_t keepFrom);
  // `name`, a view into the script's text, found among the variables found lately or hashed; its
  // slot asked for when `ahead`.
  nameLookup lookUp(std::string_view name, bool ahead) {
    // A name of no bytes lies in no text, perhaps, and is no short name: it is hashed. So is
    // every name of a store too large for the caches, whose lately found few are seldom asked
    // for again.
    if (!ahead && !name.empty()) {
      if (valueObject* found = vars->recentlyFound(name, lines->readableFrom(name))) {
        return {{name, 0}, found};
      }
    }
    const nameLookup hashed{{name, hashOf(name)}, nullptr};
    if (ahead) vars->prefetchSlot(hashed.hashed);
    return hashed;
  }
  // The hash of `name`, a view into the script's text; the last name hashed again is not hashed
  // anew, so that a run of lines that work on one variable hashes its name once. (A hash alone,
  // returned in a register: a hashedName returned through memory and read back at once would
  // wait on its own stores.)
  std::uint64_t hashOf(std::string_view name);

  lineList* lines = nullptr;
  const memory* vars = nullptr;
  commandList commands;
  std::array<preparedLine, depth> ring;     // line k in ring[k % depth] when read ahead
  std::uint64_t handedOut = 0;              // lines handed out by next
  std::uint64_t readCount = 0;              // lines read; never more than depth past handedOut
  std::size_t offset = 0;                   // where the next line to read starts
  std::array<std::size_t, depth> starts{};  // where the line in each entry starts
  // The last name hashed, and its hash: its key among the names found lately (0 for a name of
  // no bytes or of eight or more), and the name, a view of nothing before any is hashed.
  std::uint64_t lastHash = 0;
  std::uint64_t lastKey = 0;
  std::string_view lastName;
};
