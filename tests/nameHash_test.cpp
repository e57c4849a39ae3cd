#include "store/nameHash.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

TEST(keyedHash, isSipHash13) {
  // Reference values of SipHash-1-3 under the key 00 01 ... 0f, from an independent
  // implementation that gives the published SipHash-2-4 vectors with two and four rounds. They
  // hold on big-endian machines too, where a word's bytes are put together one by one: CI runs
  // this on s390x.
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

TEST(keyedHash, readsANameAlikeAtEveryAlignment) {
  // A name's bytes lie wherever its line put them, so a word may start at any address.
  const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t offset = 1; offset < 8; ++offset) {
    SCOPED_TRACE(offset);
    const std::string shifted = std::string(offset, '.') + name;
    EXPECT_EQ(keyedHash(std::string_view(shifted).substr(offset), fixedHashKey),
              keyedHash(name, fixedHashKey));
  }
}

TEST(keyedHash, takesAnEmptyViewThatPointsNowhere) {
  EXPECT_EQ(keyedHash(std::string_view{}, fixedHashKey), keyedHash("", fixedHashKey));
}

TEST(keyedHash, dependsOnTheKey) {
  hashKey other = fixedHashKey;
  other.k1 ^= 1;
  EXPECT_FALSE(other == fixedHashKey);
  EXPECT_NE(keyedHash("name", other), keyedHash("name", fixedHashKey));
}

namespace {

// A random source that answers from a script: each reply is a number of bytes to fill, or an
// errno to fail with (negated). The bytes it fills count up from 0 across all calls, so a key
// drawn whole from it holds the bytes 0 to 15, which is fixedHashKey on a little-endian machine.
struct scriptedSource {
  std::vector<long> replies;
  std::size_t calls = 0;
  unsigned char nextByte = 0;
};
scriptedSource source;

long answerFromScript(void* into, std::size_t size) {
  if (source.calls == source.replies.size()) {
    // A drawer that keeps asking would ask forever: fail the test, and fill the key to end it.
    ADD_FAILURE() << "the source was asked again after " << source.calls << " answers";
    std::memset(into, 0xee, size);
    return static_cast<long>(size);
  }
  const long reply = source.replies[source.calls++];
  if (reply < 0) {
    errno = static_cast<int>(-reply);
    return -1;
  }
  for (long i = 0; i < reply; ++i) static_cast<unsigned char*>(into)[i] = source.nextByte++;
  return reply;
}

hashKey drawFrom(std::vector<long> replies) {
  source = {std::move(replies)};
  return drawHashKey(answerFromScript);
}

}  // namespace

TEST(drawHashKey, drawsADifferentKeyEachTime) {
  const hashKey a = drawHashKey();
  const hashKey b = drawHashKey();
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == fixedHashKey);
}

TEST(drawHashKey, takesInterruptedAndShortDrawsAgain) {
  const struct {
    const char* what;
    std::vector<long> replies;
  } cases[] = {
      {"one draw", {16}},
      {"interrupted, then whole", {-EINTR, 16}},
      {"short draws, interrupted between them", {5, -EINTR, 1, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const hashKey key = drawFrom(c.replies);
    EXPECT_EQ(source.calls, c.replies.size());
    unsigned char bytes[sizeof key];
    std::memcpy(bytes, &key, sizeof key);
    for (unsigned i = 0; i < sizeof key; ++i) EXPECT_EQ(bytes[i], i);
  }
}

TEST(drawHashKey, fallsBackToTheRandomDeviceWhenTheSourceFails) {
  const struct {
    const char* what;
    std::vector<long> replies;
  } cases[] = {
      {"no such system call", {-ENOSYS}},
      {"no bytes", {0}},
      {"a failure after a short draw", {5, -EIO}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const hashKey first = drawFrom(c.replies);
    EXPECT_EQ(source.calls, c.replies.size());  // asked once per reply, never again
    const hashKey second = drawFrom(c.replies);
    // Random keys: neither the zeros nor the bytes of a part-filled key, and a new one each time.
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first == hashKey{});
    EXPECT_NE(first.k0 & 0xffffffffff, 0x0403020100u);
  }
}
