#include <gtest/gtest.h>

#include <string>

#include "store/memory.h"
#include "store/valueObject.h"
#include "tests/scriptRun.h"

namespace {

std::int32_t intNamed(const scriptRun& run, const std::string& name) {
  const valueObject* variable = run.script.variables().getMemoryPointer(name);
  EXPECT_NE(variable, nullptr);
  EXPECT_EQ(variable->getType(), valueObject::intKind);
  return static_cast<const intObject*>(variable)->get();
}

std::string stringNamed(const scriptRun& run, const std::string& name) {
  const valueObject* variable = run.script.variables().getMemoryPointer(name);
  EXPECT_NE(variable, nullptr);
  EXPECT_EQ(variable->getType(), valueObject::stringKind);
  return static_cast<const stringObject*>(variable)->get();
}

}  // namespace

TEST(setStatement, createsVariablesInSlotsInCreationOrder) {
  scriptRun run("set a = 1\nadd b \"x\"\nset 5 = -3\nset  = 7\n");
  const memory& vars = run.script.variables();
  ASSERT_EQ(vars.size(), 4u);
  for (std::uint32_t i = 0; i < vars.size(); ++i) EXPECT_EQ(vars.at(i)->getAddress(), i);
  EXPECT_EQ(intNamed(run, "a"), 1);
  EXPECT_EQ(stringNamed(run, "b"), "x");
  EXPECT_EQ(intNamed(run, "5"), -3);
  EXPECT_EQ(intNamed(run, ""), 7);  // two spaces make the name the empty token
}

TEST(setStatement, leavesAnExistingNameAndNameValuesAlone) {
  scriptRun run("set x = 1\nset x = 2\nset x = \"s\"\nset y = x\nset z = 007\nset w =\n");
  EXPECT_FALSE(run.stop);
  EXPECT_EQ(run.script.variables().size(), 1u);
  EXPECT_EQ(intNamed(run, "x"), 1);
}

TEST(setStatement, stopsWithoutAnEqualsSign) {
  for (const std::string line : {"set x 5", "set x := 5", "set", "set x", "set \"a\" = 5"}) {
    SCOPED_TRACE(line);
    scriptRun run("set a = 1\n" + line + "\nset b = 2\n");
    ASSERT_TRUE(run.stop);
    EXPECT_EQ(run.stop->lineNumber, 2u);
    EXPECT_EQ(run.output, "source lines : 4\n\nerror \n");
    EXPECT_EQ(run.script.variables().size(), 1u);
  }
}

TEST(addStatement, addsAndAppendsFromLiteralsAndVariables) {
  scriptRun run(
      "set i = 5\nadd i 3\nadd i -10\nset j = 100\nadd i j\n"
      "set s = \"ab\"\nadd s \"cd\"\nset t = \" e\"\nadd s t\n"
      "add n 7\nadd m \"new\"\n");
  EXPECT_EQ(intNamed(run, "i"), 98);
  EXPECT_EQ(stringNamed(run, "s"), "abcd e");
  EXPECT_EQ(intNamed(run, "n"), 7);
  EXPECT_EQ(stringNamed(run, "m"), "new");
}

TEST(addStatement, doublesOrRepeatsAVariableAddedToItself) {
  scriptRun run("set x = 21\nadd x x\nset s = \"ab\"\nadd s s\n");
  EXPECT_EQ(intNamed(run, "x"), 42);
  EXPECT_EQ(stringNamed(run, "s"), "abab");
}

TEST(addStatement, wrapsAroundAtBothEnds) {
  scriptRun run("set hi = 2147483647\nadd hi 1\nset lo = -2147483648\nadd lo -1\nadd lo lo\n");
  EXPECT_EQ(intNamed(run, "hi"), -2147483647 - 1);
  EXPECT_EQ(intNamed(run, "lo"), -2);  // 2147483647 doubled wraps too
}

TEST(addStatement, leavesMixedKindsAndUnknownSourcesUnchanged) {
  scriptRun run(
      "set i = 1\nset s = \"a\"\nadd i \"x\"\nadd s 5\nadd i s\nadd s i\nadd i nope\n"
      "add i 007\nadd i +1\nadd i  1\nset 5 = 3\nadd i 5\nadd 5 1\nadd i\n");
  EXPECT_FALSE(run.stop);
  EXPECT_EQ(intNamed(run, "i"), 6);  // 5 as a value is the literal, never the variable 5
  EXPECT_EQ(stringNamed(run, "s"), "a");
  EXPECT_EQ(intNamed(run, "5"), 4);
}

TEST(addStatement, stopsWhenANewNameWouldComeFromAName) {
  for (const std::string line : {"add y x", "add y  3", "add y", "add"}) {
    SCOPED_TRACE(line);
    scriptRun run("set x = 1\n" + line + "\nset z = 2\n");
    ASSERT_TRUE(run.stop);
    EXPECT_EQ(run.stop->lineNumber, 2u);
    std::string name = line.size() > 4 ? "y" : "";
    EXPECT_EQ(run.output, "source lines : 4\n\ndon't hav name : " + name +
                              "\n\n----------------\nDump [1]\nx:1\n----------------\n");
  }
}
