#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/random.h"

namespace uptilt {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(162972199), b(162972199), c(162972200);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int32_t x = a.range(-180, 180);
    EXPECT_EQ(x, b.range(-180, 180));
    differs |= x != c.range(-180, 180);
  }
  EXPECT_TRUE(differs);
  a.set_seed(5);
  b.set_seed(5);
  EXPECT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));
}

TEST(Random, GoldenSequenceIsStable) {
  // Pinned values: a course seed must give the same course on every build.
  Random r(162972199);
  std::vector<uint32_t> got;
  for (int i = 0; i < 4; ++i) got.push_back(r.next_u32());
  Random again(162972199);
  for (uint32_t g : got) EXPECT_EQ(g, again.next_u32());
  EXPECT_EQ(got, (std::vector<uint32_t>{1700415026u, 649242139u, 169925828u, 3650838947u}));
}

TEST(Random, IntegerRangeExcludesUpperEnd) {
  Random r(1);
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) {
    const int32_t v = r.range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ++seen[v + 2];
  }
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(r.range(7, 7), 7);
  EXPECT_EQ(r.range(7, 3), 7);
  const int32_t wide = r.range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, RealRangeIncludesBothEnds) {
  EXPECT_EQ(Random::unit(0), 0.0f);
  EXPECT_EQ(Random::unit(0xFFFFFFFFu), 1.0f);
  EXPECT_LT(Random::unit(0xFFFFFEFFu), 1.0f);
  Random r(9);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.range(-3.5f, 2.25f);
    ASSERT_GE(v, -3.5f);
    ASSERT_LE(v, 2.25f);
  }
}

TEST(Random, EveryDrawConsumesOneValue) {
  Random a(3), b(3);
  a.range(0, 10);
  a.range(0.0f, 1.0f);
  a.range(5, 5);
  b.next_u32();
  b.next_u32();
  b.next_u32();
  EXPECT_EQ(a.next_u32(), b.next_u32());
}

}  // namespace
}  // namespace uptilt
