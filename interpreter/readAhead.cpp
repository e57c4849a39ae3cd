#include "interpreter/readAhead.h"

#include "interpreter/scripter.h"
#include "io/littleEndian.h"
#include "store/memory.h"

void readAhead::restart(const lineList& script, const memory& store) {
  lines = &script;
  vars = &store;
  handedOut = 0;
  readCount = 0;
  offset = 0;
  hashedLast = false;
}

void readAhead::read(preparedLine& entry) {
  entry.line = lines->next(offset);
  entry.trimmed = scripter::trim(entry.line);
  entry.command = -1;
  lineLookups& lookups = entry.lookups;
  lookups.hashed = 0;
  lookups.valueClass = 0;
  entry.tokens.clear();
  if (entry.trimmed.empty()) return;  // perhaps a view of nothing, which lies in no text
  // The line lies in the script's text, which may be read past the line's end.
  cutTokens(entry.trimmed, lines->readableFrom(entry.trimmed), entry.tokens,
            commandList::mostWordsRead);
  if (entry.tokens.empty()) return;
  entry.command = commands.getCommand(entry.tokens[0]);
  if (entry.command != setCommand && entry.command != addCommand) return;
  const std::string_view name = operand(entry.tokens, 1);
  lookups.name = {name, hashOf(name)};
  lookups.hashed = 1;
  const bool ahead = vars->outgrowsCaches();  // the line is read ahead of its turn
  if (ahead) vars->prefetchSlot(lookups.name);
  if (entry.command != addCommand) return;
  const std::string_view value = operand(entry.tokens, 2);
  lookups.valueClass = scripter::getTarkenType(value);
  if (lookups.valueClass != nameToken) return;
  lookups.value = {value, hashOf(value)};
  lookups.hashed = 2;
  if (ahead) vars->prefetchSlot(lookups.value);
}

const preparedLine& readAhead::next() {
  // Lines are read far ahead only while lookups wait for memory. Otherwise each line is read just
  // before it runs, into one entry: its reading and its running, one after the other, branch
  // alike, which the processor's branch prediction learns; read far apart, they mislead each
  // other. Nothing is held then, so the walk can go far at any line.
  if (!vars->outgrowsCaches() && readCount == handedOut) {
    read(ring[0]);
    ++readCount;
    ++handedOut;
    return ring[0];
  }
  // Far: every line up to depth - 1 past the one handed out now is read, into the entry of a line
  // handed out before; past the last line, the line handed out is read as an empty one.
  while (readCount < handedOut + depth && (readCount < lines->size() || readCount == handedOut)) {
    read(ring[readCount++ % depth]);
  }
  // Halfway to its turn, a line's slots have arrived: now the variables they hold are asked for.
  if (const std::uint64_t halfway = handedOut + depth / 2; halfway < readCount) {
    const lineLookups& lookups = ring[halfway % depth].lookups;
    if (lookups.hashed > 0) vars->prefetchVariable(lookups.name);
    if (lookups.hashed > 1) vars->prefetchVariable(lookups.value);
  }
  return ring[handedOut++ % depth];
}

std::uint64_t readAhead::hashOf(std::string_view name) {
  if (!hashedLast || !sameAsLast(name)) {
    lastHashed = vars->hashed(name);
    hashedLast = true;
  }
  return lastHashed.hash;
}

bool readAhead::sameAsLast(std::string_view name) const {
  const std::string_view last = lastHashed.name;
  if (name.size() != last.size()) return false;
  if (name.empty()) return true;  // views of nothing, or of no bytes, alike
  // Both lie in the script's text: where eight bytes follow the start of each, a short name is
  // compared as one word, its bytes masked, without a branch a byte.
  if (name.size() <= 8 && lines->readableFrom(name) >= 8 && lines->readableFrom(last) >= 8) {
    const std::uint64_t mask =
        name.size() == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * name.size())) - 1;
    return ((littleEndianWord(name.data()) ^ littleEndianWord(last.data())) & mask) == 0;
  }
  return sameName(name, last);
}
