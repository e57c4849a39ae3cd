#include "interpreter/readAhead.h"

#include "interpreter/scripter.h"
#include "store/memory.h"

void readAhead::restart(const lineList& script, const memory& store) {
  lines = &script;
  vars = &store;
  handedOut = 0;
  readCount = 0;
  offset = 0;
  lastHashed = {};
}

const preparedLine& readAhead::next() {
  // The line handed out now and the depth - 1 after it are read: depth - 1 of them before the
  // first call hands one out, then one a call, into the entry of the line handed out before.
  // Past the last line, the line handed out is read as an empty one.
  if (handedOut == 0) {
    while (readCount + 1 < depth && readCount < lines->size()) read(ring[readCount++ % depth]);
  }
  if (readCount < lines->size() || readCount == handedOut) read(ring[readCount++ % depth]);
  // Halfway to its turn, a line's slots have arrived: now the variables they hold are asked for.
  if (const std::uint64_t halfway = handedOut + depth / 2; halfway < readCount) {
    const preparedLine& coming = ring[halfway % depth];
    for (std::size_t i = 0; i < coming.namesHashed; ++i) vars->prefetchVariable(coming.names[i]);
  }
  return ring[handedOut++ % depth];
}

void readAhead::read(preparedLine& entry) {
  entry.line = lines->next(offset);
  entry.trimmed = scripter::trim(entry.line);
  entry.command = -1;
  entry.namesHashed = 0;
  scripter::getTarken(entry.trimmed, entry.tokens, commandList::mostWordsRead);
  if (entry.tokens.empty()) return;
  entry.command = commands.getCommand(entry.tokens[0]);
  if (entry.command != setCommand && entry.command != addCommand) return;
  entry.names[entry.namesHashed++] = hashOf(operand(entry.tokens, 1));
  const std::string_view value = operand(entry.tokens, 2);
  if (entry.command == addCommand && scripter::getTarkenType(value) == nameToken) {
    entry.names[entry.namesHashed++] = hashOf(value);
  }
  for (std::size_t i = 0; i < entry.namesHashed; ++i) vars->prefetchSlot(entry.names[i]);
}

hashedName readAhead::hashOf(std::string_view name) {
  if (lastHashed.name.data() == nullptr || !sameName(name, lastHashed.name)) {
    lastHashed = vars->hashed(name);
  }
  return {name, lastHashed.hash};
}
