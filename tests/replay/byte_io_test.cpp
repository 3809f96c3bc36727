#include "replay/byte_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace uptilt::replay {
namespace {

TEST(ByteIo, EveryKindReadsBackExactly) {
  ByteWriter w;
  w.var(0);
  w.var(300);
  w.var(std::numeric_limits<uint64_t>::max());
  w.svar(-1);
  w.svar(std::numeric_limits<int64_t>::min());
  w.f32(-0.0f);
  w.f32(std::nextafter(1.0f, 2.0f));
  w.f64(1.0 / 3.0);
  w.text("qav250");
  ByteReader r(w.data());
  EXPECT_EQ(r.var(), 0u);
  EXPECT_EQ(r.var(), 300u);
  EXPECT_EQ(r.var(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(r.svar(), -1);
  EXPECT_EQ(r.svar(), std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(std::signbit(r.f32()));
  EXPECT_EQ(r.f32(), std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(r.f64(), 1.0 / 3.0);
  EXPECT_EQ(r.text(), "qav250");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.at_end());
}

TEST(ByteIo, ReadingPastTheEndFailsAndStaysFailed) {
  ByteWriter w;
  w.u32(7);
  ByteReader r(std::string_view(w.data()).substr(0, 3));
  EXPECT_EQ(r.u32(), 0u);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u8(), 0);
}

TEST(ByteIo, ACountLargerThanTheRestIsRefused) {
  ByteWriter w;
  w.var(1000000);
  w.bytes("abc");
  ByteReader r(w.data());
  EXPECT_EQ(r.count(1), 0u);
  EXPECT_FALSE(r.ok());
}

TEST(ByteIo, Crc32MatchesTheKnownCheckValue) {
  EXPECT_EQ(crc32_of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32_of(""), 0u);
}

}  // namespace
}  // namespace uptilt::replay
