#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/json_fields.h"
#include "probe.h"

namespace uptilt::test {
namespace {

TEST(JsonFields, FloatsPrintAsTheShortestExactDecimal) {
  EXPECT_EQ(json_float(0.1f).dump(), "0.1");
  EXPECT_EQ(json_float(1.0199996f).dump(), "1.0199996");
  EXPECT_EQ(json_float(9.9999994e-11f).dump(), "9.9999994e-11");
  EXPECT_EQ(json_float(3.0f).dump(), "3.0");
  const float awkward = 16.79f;
  EXPECT_EQ(static_cast<float>(json_float(awkward).get<double>()), awkward);
}

struct FieldText : testing::Test {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene scene{engine, 0, "t"};
  Probe& probe = scene.create("p").add<Probe>();
  GameObject& other = scene.create("Gate 1");
  std::string error;

  bool set(std::string_view field, std::string_view text) {
    return write_field_text(
        probe, field, text, [&](std::string_view n) { return scene.find_any(n); }, error);
  }
};

TEST_F(FieldText, SetsEveryKindAndReadsItBack) {
  EXPECT_TRUE(set("rate", "-2.5"));
  EXPECT_TRUE(set("count", "42"));
  EXPECT_TRUE(set("flag", "true"));
  EXPECT_TRUE(set("label", "two words"));
  EXPECT_TRUE(set("offset", "1 2 3"));
  EXPECT_TRUE(set("table[2]", "7"));
  EXPECT_TRUE(set("gates[1]", "Gate 1"));
  EXPECT_TRUE(set("target", "Gate 1"));
  EXPECT_EQ(read_field(probe, "rate")->dump(), "-2.5");
  EXPECT_EQ(read_field(probe, "table[2]")->dump(), "7.0");
  EXPECT_EQ(read_field(probe, "gates[1]")->dump(), "\"Gate 1\"");
  EXPECT_EQ(read_field(probe, "target")->dump(), "\"Gate 1\"");
  EXPECT_EQ(read_field(probe, "offset")->dump(), "[1.0,2.0,3.0]");
  EXPECT_EQ(read_fields(probe)["label"], "two words");
}

TEST_F(FieldText, RejectsWithoutChangingAnything) {
  const struct {
    const char* field;
    const char* text;
    const char* error;
  } cases[] = {
      {"rate", "fast", "expected a number"},
      {"rate", "", "expected a number"},
      {"count", "1.5", "whole number"},
      {"count", "99999999999", "whole number"},
      {"flag", "yes", "true or false"},
      {"offset", "1 2", "3 numbers"},
      {"offset", "1 2 x", "expected a number"},
      {"table[9]", "1", "outside"},
      {"table", "1", "give an index"},
      {"rate[0]", "1", "not an array"},
      {"target", "Nobody", "no object named"},
      {"missing", "1", "has no field"},
      {"table[x]", "1", "malformed"},
      // The console's setfield once took these into a body's mass.
      {"rate", "nan", "finite"},
      {"rate", "-inf", "finite"},
      {"rate", "infinity", "finite"},
      {"rate", "1e999", "expected a number"},
      {"offset", "1 nan 3", "finite"},
      {"table[1]", "inf", "finite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.text);
    const Json before = read_fields(probe);
    EXPECT_FALSE(set(c.field, c.text));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(read_fields(probe), before);
  }
}

}  // namespace
}  // namespace uptilt::test
