// Seed entry and the seed roll of the generated course, on a small scene of build index 12
// that holds the HUD prefab with its seed field switched on.

#include <gtest/gtest.h>

#include <string>

#include "hud_console.h"

namespace uptilt::test {
namespace {

struct SeedScene : Hud {
  SeedScene() : Hud({"--assets", UPTILT_HUD_FIXTURE_ASSETS}, 12) {}
  std::string field() {
    return component("random_seed_input_field", "InputField")["text"].get<std::string>();
  }
  std::string hint() { return text("Placeholder"); }
  // Types `text` and holds `key` for two frames.
  void enter(const std::string& text, const std::string& key = "return") {
    ASSERT_EQ(send("type random_seed_input_field " + text)["ok"], true);
    send("key " + key + " down");
    send("frames 2");
    send("key " + key + " up");
  }
};

TEST(SeedEntry, TheFieldShowsTheStoredSeed) {
  SeedScene h;
  EXPECT_EQ(h.field(), "162972199");
  EXPECT_EQ(h.hint(), "162972199");
  h.set("random_seed", -5);
  h.load(12);
  EXPECT_EQ(h.field(), "-5");
  EXPECT_EQ(h.hint(), "-5");
}

TEST(SeedEntry, RejectedTextsChangeNothingAndStayTyped) {
  SeedScene h;
  for (const char* typed : {"", "   ", "abc", "12a", "+", "1 2", "2147483648", "-2147483649",
                            "162972199", "  162972199 "}) {
    SCOPED_TRACE(std::string("\"") + typed + "\"");
    h.mark();
    h.enter(typed);
    h.enter(typed, "enter");
    ASSERT_EQ(h.send("endedit random_seed_input_field")["ok"], true);
    EXPECT_FALSE(h.reloaded());
    EXPECT_EQ(h.pref("random_seed"), nullptr);
    EXPECT_EQ(h.field(), typed);
  }
}

TEST(SeedEntry, ANewSeedIsStoredAndBuilt) {
  struct Row {
    const char* typed;
    const char* key;
    int seed;
  };
  const Row rows[] = {{"  12345  ", "return", 12345},
                      {"-42", "enter", -42},
                      {"+7", "return", 7},
                      {"2147483647", "enter", 2147483647},
                      {"-2147483648", "return", -2147483647 - 1}};
  SeedScene h;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    h.mark();
    h.enter(r.typed, r.key);
    EXPECT_TRUE(h.reloaded());
    EXPECT_EQ(h.pref("random_seed"), r.seed);
    EXPECT_EQ(h.field(), std::to_string(r.seed));
  }
  // The field's end of edit applies the text too.
  h.send("type random_seed_input_field 99");
  h.mark();
  ASSERT_EQ(h.send("call GUImanager entered_seed_value")["ok"], true);
  EXPECT_TRUE(h.reloaded());
  EXPECT_EQ(h.pref("random_seed"), 99);
}

TEST(SeedEntry, ARollShowsFortyNineNumbersStoresTheFirstAndBuildsTheLast) {
  SeedScene h;
  h.mark();
  h.click("Randomizebutton");
  EXPECT_EQ(h.hud("randomcounter"), 50);
  h.send("frames 1");
  const std::string first = h.field();
  EXPECT_EQ(h.hint(), first);
  EXPECT_EQ(first.size(), 9u) << "nine digits";
  EXPECT_EQ(h.pref("random_seed"), std::stoi(first)) << "the first is stored at once";
  h.click("Randomizebutton");
  EXPECT_EQ(h.hud("randomcounter"), 49) << "a second click does not restart the roll";
  h.send("frames 47");
  EXPECT_FALSE(h.reloaded());
  EXPECT_EQ(h.hud("randomcounter"), 2);
  EXPECT_NE(h.field(), first);
  EXPECT_EQ(h.pref("random_seed"), std::stoi(first)) << "nothing stored in between";
  h.send("frames 1");
  EXPECT_TRUE(h.reloaded()) << "the 49th number is built";
  const Json stored = h.pref("random_seed");
  EXPECT_NE(stored, std::stoi(first));
  EXPECT_EQ(h.field(), std::to_string(stored.get<int>()));
  EXPECT_EQ(h.hud("randomcounter"), 0);

  h.tap({"g"});
  EXPECT_EQ(h.hud("randomcounter"), 50) << "G starts a roll in the generated course";
  h.send("frames 1");
  EXPECT_EQ(h.hud("randomcounter"), 49);
}

}  // namespace
}  // namespace uptilt::test
