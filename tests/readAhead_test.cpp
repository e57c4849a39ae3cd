#include "interpreter/readAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/scripter.h"
#include "store/memory.h"

namespace {

// What the run loop reads of `line` when it takes it itself.
void expectReadAsTheLexerReadsIt(const preparedLine& read, std::string_view line,
                                 const memory& vars) {
  EXPECT_EQ(read.line, line);
  EXPECT_EQ(read.trimmed, scripter::trim(line));
  tokenList tokens;
  scripter::getTarken(scripter::trim(line), tokens, commandList::mostWordsRead);
  EXPECT_EQ(read.tokens, tokens);
  const commandList commands;
  const int command = tokens.empty() ? -1 : commands.getCommand(tokens[0]);
  EXPECT_EQ(read.command, command);
  std::vector<std::string_view> looked;
  if (command == setCommand || command == addCommand) looked.push_back(operand(tokens, 1));
  if (command == addCommand && scripter::getTarkenType(operand(tokens, 2)) == nameToken) {
    looked.push_back(operand(tokens, 2));
  }
  const lineLookups& lookups = read.lookups;
  EXPECT_EQ(lookups.valueClass,
            command == addCommand ? scripter::getTarkenType(operand(tokens, 2)) : 0);
  ASSERT_EQ(lookups.names, looked.size());
  const nameLookup names[] = {lookups.name, lookups.value};
  for (std::size_t i = 0; i < looked.size(); ++i) {
    // Found lately, and then the name's first variable, or hashed.
    EXPECT_EQ(names[i].hashed.name, looked[i]);
    if (names[i].found != nullptr) {
      EXPECT_EQ(names[i].found, vars.getMemoryPointer(looked[i]));
    } else {
      EXPECT_EQ(names[i].hashed.hash, vars.hashed(looked[i]).hash);
    }
  }
}

// Lines of every kind, with runs of one name, and more of them than are read ahead.
const std::vector<std::string> variedLines = {"set x = 5",
                                              "add x 1",
                                              "add x 1",
                                              "add x x",
                                              "ADD y x",
                                              "  add  x",
                                              "# add x y",
                                              "",
                                              "z",
                                              "dump",
                                              "debug on",
                                              "set \"a b\" = \"c d\"",
                                              "add \"q\" x",
                                              "add x \"t\"",
                                              "sub x",
                                              "set x",
                                              "add x -3",
                                              "add x 007",
                                              "\tadd x y",
                                              "set s = 1 2 3 4",
                                              "add x y\r",
                                              "add",
                                              "add xx x",
                                              "add x xx",
                                              "add abcdefgh abcdefgh",
                                              "add abcdefghi abcdefgh"};

// Walks a script of `lines`, whose last line ends the text without a line feed, and past its end,
// then again from the start of other lines.
void expectEveryLineReadInOrder(const memory& vars) {
  std::string text;
  for (const std::string& line : variedLines) text.append(line).append("\n");
  text.append("add last x");
  lineList script(text);
  readAhead ahead;
  ahead.restart(script, vars);
  for (const std::string& line : variedLines) {
    SCOPED_TRACE(line);
    expectReadAsTheLexerReadsIt(ahead.next(), line, vars);
  }
  expectReadAsTheLexerReadsIt(ahead.next(), "add last x", vars);
  // Past the last line: empty lines, however often asked.
  for (int i = 0; i < 20; ++i) expectReadAsTheLexerReadsIt(ahead.next(), "", vars);

  lineList other("add b c\ndump");
  ahead.restart(other, vars);
  expectReadAsTheLexerReadsIt(ahead.next(), "add b c", vars);
  expectReadAsTheLexerReadsIt(ahead.next(), "dump", vars);
}

}  // namespace

TEST(readAhead, handsOutEveryLineInOrderAsTheLexerCutsIt) {
  const memory vars;
  expectEveryLineReadInOrder(vars);
}

TEST(readAhead, handsOutTheSameLinesWhenItReadsFarAhead) {
  // A store that outgrows the caches, where lines are read far ahead of their turn.
  memory vars;
  for (std::int32_t i = 0; !vars.outgrowsCaches(); ++i) {
    vars.addInt(std::string("v").append(std::to_string(i)), i);
  }
  expectEveryLineReadInOrder(vars);
}

TEST(readAhead, handsOverTheVariablesOfNamesFoundLately) {
  // Names looked up before are handed over found, the first variable of each, and not hashed;
  // a name of eight bytes or more is never held, and is hashed however often it was found.
  memory vars;
  for (const char* name : {"x", "y", "xx", "abcdefgh", "abcdefghi"}) vars.addInt(name, 1);
  vars.addInt("x", 2);  // a second x, which lookups never find
  for (const char* name : {"x", "y", "xx", "abcdefgh", "abcdefghi"}) {
    ASSERT_NE(vars.getMemoryPointer(nameLookup{vars.hashed(name)}), nullptr);
  }
  expectEveryLineReadInOrder(vars);

  lineList script("add x y\nadd abcdefgh xx");
  readAhead ahead;
  ahead.restart(script, vars);
  const lineLookups& shortNames = ahead.next().lookups;
  EXPECT_EQ(shortNames.name.found, vars.getMemoryPointer("x"));
  EXPECT_EQ(shortNames.value.found, vars.getMemoryPointer("y"));
  const lineLookups& longName = ahead.next().lookups;
  EXPECT_EQ(longName.name.found, nullptr);
  EXPECT_EQ(longName.value.found, vars.getMemoryPointer("xx"));
}
