#include "store/nameHash.h"

#include <gtest/gtest.h>

#include <string>

TEST(keyedHash, isSipHash13) {
  // Reference values of SipHash-1-3 under the key 00 01 ... 0f, from an independent
  // implementation that gives the published SipHash-2-4 vectors with two and four rounds.
  const struct {
    std::string bytes;
    std::uint64_t hash;
  } cases[] = {
      {"", 0xabac0158050fc4dcu},
      {"x", 0x5c583136fb900594u},
      {"set", 0x09e023e2e0149fd7u},
      {"abcdefg", 0x639b490caba831bbu},   // one byte short of a word
      {"abcdefgh", 0x12d8c08c2ee9e620u},  // one word exactly
      {"abcdefghijklmnopqrstuvwxyz0123456789", 0xdbece5bf432fdc19u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(keyedHash(c.bytes, fixedHashKey), c.hash);
  }
}

TEST(keyedHash, takesAnEmptyViewThatPointsNowhere) {
  EXPECT_EQ(keyedHash(std::string_view{}, fixedHashKey), keyedHash("", fixedHashKey));
}

TEST(keyedHash, dependsOnTheKey) {
  hashKey other = fixedHashKey;
  other.k1 ^= 1;
  EXPECT_NE(keyedHash("name", other), keyedHash("name", fixedHashKey));
}

TEST(drawHashKey, drawsADifferentKeyEachTime) {
  hashKey a = drawHashKey();
  hashKey b = drawHashKey();
  EXPECT_FALSE(a.k0 == b.k0 && a.k1 == b.k1);
}
