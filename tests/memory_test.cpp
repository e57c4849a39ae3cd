#include "store/memory.h"

#include <gtest/gtest.h>

#include <string>

#include "io/writer.h"
#include "store/valueObject.h"

namespace {

intObject* newInt(const memory& store, const std::string& name, std::int32_t value) {
  auto* variable = new intObject(store.size(), name);
  *variable = value;
  return variable;
}

stringObject* newString(const memory& store, const std::string& name, const std::string& value) {
  auto* variable = new stringObject(store.size(), name);
  *variable = value;
  return variable;
}

std::string listing(const memory& store) {
  std::string bytes;
  writer out(bytes);
  store.dump(out);
  return bytes;
}

}  // namespace

TEST(memory, listsAnEmptyStore) {
  memory store;
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(listing(store), "\n----------------\nDump [0]\n----------------\n");
}

TEST(memory, listsVariablesInCreationOrder) {
  memory store;
  store.add(newInt(store, "x", 8));
  store.add(newString(store, "s", "abcd"));
  store.add(newString(store, "empty", ""));
  store.add(newString(store, "raw", "a\tb\rc"));
  store.add(newInt(store, "n", -2147483647 - 1));
  EXPECT_EQ(listing(store),
            "\n----------------\nDump [5]\nx:8\ns:abcd\nempty:\nraw:a\tb\rc\nn:-2147483648\n"
            "----------------\n");
}

TEST(memory, findsTheFirstVariableOfANameByExactBytes) {
  memory store;
  EXPECT_EQ(store.getAddress("a"), -1);
  EXPECT_EQ(store.getMemoryPointer("a"), nullptr);
  store.add(newInt(store, "a", 1));
  store.add(newInt(store, "b", 2));
  store.add(newInt(store, "b", 3));  // the store does not check names; lookups see the first
  store.add(newString(store, "", "empty name"));
  EXPECT_EQ(store.getAddress("a"), 0);
  EXPECT_EQ(store.getAddress("b"), 1);
  EXPECT_EQ(store.getAddress("B"), -1);
  EXPECT_EQ(store.getAddress(""), 3);
  EXPECT_EQ(store.getMemoryPointer("b"), store.at(1));
  EXPECT_EQ(static_cast<intObject*>(store.getMemoryPointer("b"))->get(), 2);
  EXPECT_EQ(store.size(), 4u);
}

TEST(memory, findsByPositionUpToTheLast) {
  memory store;
  EXPECT_EQ(store.at(0), nullptr);
  store.add(newInt(store, "a", 1));
  store.add(newString(store, "b", "x"));
  EXPECT_EQ(store.at(0)->getName(), "a");
  EXPECT_EQ(store.at(1)->getName(), "b");
  EXPECT_EQ(store.at(1)->getAddress(), 1u);
  EXPECT_EQ(store.at(2), nullptr);
  EXPECT_EQ(store.at(4000000000u), nullptr);
}

TEST(intObject, addsWithWraparound) {
  intObject x(0, "x");
  EXPECT_EQ(x.getType(), valueObject::intKind);
  x = 2147483647;
  x += 1;
  EXPECT_EQ(x.get(), -2147483647 - 1);
  x += -1;
  EXPECT_EQ(x.get(), 2147483647);
  x = 21;
  x += x;
  EXPECT_EQ(x.get(), 42);
}

TEST(stringObject, appendsTextAndOtherVariables) {
  stringObject s(0, "s");
  EXPECT_EQ(s.getType(), valueObject::stringKind);
  EXPECT_EQ(s.get(), "");
  s = "ab";
  s += s;
  EXPECT_EQ(s.get(), "abab");
  stringObject t(1, "t");
  t = "-";
  s += t;
  s += "!";
  EXPECT_EQ(s.get(), "abab-!");
  EXPECT_EQ(valueObject(0, "bare").getType(), valueObject::bareKind);
}
