#include "replay/share_code.h"

#include <gtest/gtest.h>

namespace uptilt::replay {
namespace {

Recording race() {
  Recording r;
  r.scene = 12;
  r.screen_width = 1280;
  r.screen_height = 720;
  r.prefs = {{"laps", 1}, {"race", 1}, {"random_seed", 42}, {"throttlerate", 5000}};
  r.input.keyboard_values = {0, 0, 0, 0, 0};
  for (int i = 0; i < 1200; ++i) {
    InputFrame f;
    f.dt = 1.0f / 60;
    if (i > 100 && i < 160) f.keys.set(22);
    if (i > 150) f.keys.set(52);
    r.frames.push_back(f);
    LiveValues live;
    live.fill(kAbsent);
    live[2] = 1;
    r.live.push_back(live);
  }
  r.steps.assign(1000, Pose{});
  r.race = {90, 1000, 18.2f, 1};
  return r;
}

TEST(ShareCode, RoundTripGivesTheRaceWithoutItsPoses) {
  const Recording r = race();
  const std::string code = encode_share_code(r);
  EXPECT_TRUE(code.starts_with("UT1-"));
  EXPECT_EQ(
      code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
      std::string::npos)
      << "URL-safe";
  Recording back;
  std::string error;
  ASSERT_TRUE(decode_share_code(" " + code + "\r\n", back, error)) << error;
  Recording expected = r;
  expected.steps.clear();
  EXPECT_EQ(back, expected);
}

TEST(ShareCode, EverySingleCharacterChangeIsRefused) {
  const std::string code = encode_share_code(race());
  for (size_t i = 0; i < code.size(); ++i)
    for (const char c : {'A', 'f', '-', '9', '~', ' '}) {
      if (code[i] == c) continue;
      std::string bad = code;
      bad[i] = c;
      Recording out;
      std::string error;
      ASSERT_FALSE(decode_share_code(bad, out, error)) << i << " " << c;
      ASSERT_FALSE(error.empty());
    }
}

TEST(ShareCode, TruncatedNewerAndForeignCodesSayWhat) {
  const std::string code = encode_share_code(race());
  struct Case {
    std::string code, message;
  };
  const Case cases[] = {
      {code.substr(0, code.size() - 1), "damaged or incomplete"},
      {code.substr(0, code.size() / 2), "damaged or incomplete"},
      {code.substr(0, 4), "damaged or incomplete"},
      {"UT2-" + code.substr(4), "newer version"},
      {"UT10-" + code.substr(4), "newer version"},
      {"UT0-" + code.substr(4), "not an Uptilt share code"},
      {"https://example.org/?q=1", "not an Uptilt share code"},
      {"", "not an Uptilt share code"},
  };
  for (const Case& c : cases) {
    Recording out;
    std::string error;
    EXPECT_FALSE(decode_share_code(c.code, out, error)) << c.code;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.code << ": " << error;
  }
}

TEST(ShareCode, AnUnfinishedRaceIsNoCode) {
  Recording r = race();
  r.race.finish_step = -1;
  Recording out;
  std::string error;
  EXPECT_FALSE(decode_share_code(encode_share_code(r), out, error));
  EXPECT_NE(error.find("no finished race"), std::string::npos) << error;
}

TEST(Base64Url, OnlyTheCanonicalSpellingDecodes) {
  const std::string cases[] = {"", "a", "ab", "abc", "abcd", std::string("\xff\x00\x10", 3)};
  for (const std::string& bytes : cases) {
    std::string back;
    ASSERT_TRUE(base64url_decode(base64url_encode(bytes), back));
    EXPECT_EQ(back, bytes);
  }
  std::string out;
  EXPECT_TRUE(base64url_decode("YQ", out));
  EXPECT_FALSE(base64url_decode("YR", out)) << "unused bits set";
  EXPECT_FALSE(base64url_decode("Y", out)) << "impossible length";
  EXPECT_FALSE(base64url_decode("Y+", out)) << "not URL-safe";
}

}  // namespace
}  // namespace uptilt::replay
