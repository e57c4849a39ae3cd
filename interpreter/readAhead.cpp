#include "interpreter/readAhead.h"

#include "interpreter/scripter.h"
#include "store/memory.h"

void readAhead::restart(lineList& script, const memory& store) {
  lines = &script;
  vars = &store;
  handedOut = 0;
  readCount = 0;
  offset = 0;
  lastKey = 0;
  lastName = {};
}

void readAhead::read(preparedLine& entry, std::size_t keepFrom) {
  std::string_view text;
  std::size_t length = 0;
  for (;;) {
    text = lines->from(offset);
    length = cutLineAt(text, entry.trimmed, entry.tokens, commandList::mostWordsRead);
    if (length < text.size() || !lines->endsBytesAtHand(offset + length)) [[likely]] {
      break;
    }
    // The line goes on past the bytes at hand: it is read on, and cut again. The last name hashed
    // may have lain where the bytes read on now lie.
    lines->readOn(offset, keepFrom);
    lastKey = 0;
    lastName = {};
  }
  entry.line = {text.data(), length};
  offset += length + 1;
  entry.command = -1;
  lineLookups& lookups = entry.lookups;
  lookups.names = 0;
  lookups.valueClass = 0;
  if (entry.tokens.empty()) return;
  entry.command = commands.getCommand(entry.tokens[0], lines->readableFrom(entry.tokens[0]));
  if (entry.command != setCommand && entry.command != addCommand) return;
  const bool ahead = vars->outgrowsCaches();  // the line is read ahead of its turn
  lookups.name = lookUp(operand(entry.tokens, 1), ahead);
  lookups.names = 1;
  if (entry.command != addCommand) return;
  const std::string_view value = operand(entry.tokens, 2);
  const valueToken read = scripter::readValue(value);
  lookups.valueClass = read.tokenClass;
  lookups.integer = read.integer;
  if (lookups.valueClass != nameToken) return;
  lookups.value = lookUp(value, ahead);
  lookups.names = 2;
}

const preparedLine& readAhead::next() {
  // Lines are read far ahead only while lookups wait for memory. Otherwise each line is read just
  // before it runs, into one entry: its reading and its running, one after the other, branch
  // alike, which the processor's branch prediction learns; read far apart, they mislead each
  // other. Nothing is held then, so the walk can go far at any line.
  if (!vars->outgrowsCaches() && readCount == handedOut) {
    read(ring[0], offset);
    ++readCount;
    ++handedOut;
    return ring[0];
  }
  // Far: every line up to depth - 1 past the one handed out now is read, into the entry of a line
  // handed out before; past the last line, the line handed out is read as an empty one.
  while (readCount < handedOut + depth && (readCount < lines->size() || readCount == handedOut)) {
    // The lines held are those not yet handed out: the entry read now held the one handed out
    // last, or none.
    const std::size_t keepFrom = readCount > handedOut ? starts[handedOut % depth] : offset;
    starts[readCount % depth] = offset;
    read(ring[readCount++ % depth], keepFrom);
  }
  // Halfway to its turn, a line's slots have arrived: now the variables they hold are asked for.
  if (const std::uint64_t halfway = handedOut + depth / 2; halfway < readCount) {
    const lineLookups& lookups = ring[halfway % depth].lookups;
    if (lookups.names > 0 && lookups.name.found == nullptr) {
      vars->prefetchVariable(lookups.name.hashed);
    }
    if (lookups.names > 1 && lookups.value.found == nullptr) {
      vars->prefetchVariable(lookups.value.hashed);
    }
  }
  return ring[handedOut++ % depth];
}

std::uint64_t readAhead::hashOf(std::string_view name) {
  // A name of one to seven bytes is known by its key among the names found lately, one number;
  // any other name is compared byte by byte with the last one.
  const std::uint64_t key = recentNames::keyOf(name, lines->readableFrom(name));
  const bool same = key != 0
                        ? key == lastKey
                        : lastKey == 0 && lastName.data() != nullptr && sameName(name, lastName);
  if (!same) {
    lastHash = vars->hashed(name).hash;
    lastKey = key;
    lastName = name.data() == nullptr ? std::string_view("") : name;
  }
  return lastHash;
}
