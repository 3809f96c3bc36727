// The HUD's "Controller disconnected" warning through the console: shown only while the
// controller is the input method and none is plugged in, following plugs and method changes
// within the running scene.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hud_console.h"
#include "sceneries.h"

namespace uptilt::test {
namespace {

constexpr const char* kWarning = "Controllerdisconnected";

bool shown(Hud& h) {
  const Json o = h.send("get " + std::string(kWarning));
  EXPECT_EQ(o["ok"], true);
  return o["active_in_hierarchy"].get<bool>();
}

void plug(Hud& h, bool connected) {
  ASSERT_EQ(h.send(std::string("joystick ") + (connected ? "connected" : "disconnected"))["ok"],
            true);
}

struct Case {
  const char* name;
  int method;  // "keyboardinput"
  bool connected;
  bool warning;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class WarningAtStart : public testing::TestWithParam<Case> {};

// Stored and plugged before the scene is built: its first frame shows the state.
TEST_P(WarningAtStart, FollowsTheMethodAndThePlug) {
  const Case& c = GetParam();
  Hud h;
  h.set("keyboardinput", c.method);
  plug(h, c.connected);
  h.load();
  h.send("frames 1");
  EXPECT_EQ(shown(h), c.warning);
  EXPECT_EQ(h.text(kWarning), "Controller disconnected");
}

INSTANTIATE_TEST_SUITE_P(Hud, WarningAtStart,
                         testing::Values(Case{"controller_unplugged", 0, false, true},
                                         Case{"controller_plugged", 0, true, false},
                                         Case{"keyboard_unplugged", 1, false, false},
                                         Case{"keyboard_plugged", 1, true, false},
                                         Case{"touch_unplugged", 2, false, false}),
                         [](const testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

TEST(ControllerWarning, UnplugAndPlugBackWithinTheSceneShowAndHideIt) {
  Hud h;
  h.set("keyboardinput", 0);
  plug(h, true);
  h.load();
  h.mark();
  for (int round = 0; round < 3; ++round) {
    plug(h, false);
    h.send("frames 1");
    EXPECT_TRUE(shown(h)) << "round " << round;
    plug(h, true);
    h.send("frames 1");
    EXPECT_FALSE(shown(h)) << "round " << round;
  }
  EXPECT_FALSE(h.reloaded()) << "the warning needs no reload";
}

TEST(ControllerWarning, SwitchingTheInputMethodWithoutAControllerShowsAndHidesIt) {
  Hud h;
  plug(h, false);
  h.set("keyboardinput", 1);
  h.send("frames 1");
  EXPECT_FALSE(shown(h));
  h.set("keyboardinput", 0);
  h.send("frames 1");
  EXPECT_TRUE(shown(h));
  h.set("keyboardinput", 1);
  h.send("frames 1");
  EXPECT_FALSE(shown(h));
}

TEST(ControllerWarning, FollowsThePlugWhilePaused) {
  Hud h;
  h.set("keyboardinput", 0);
  plug(h, true);
  h.load();
  h.click("Pausbutton");
  ASSERT_EQ(h.hud("paus"), true);
  plug(h, false);
  h.send("frames 1");
  EXPECT_TRUE(shown(h));
  plug(h, true);
  h.send("frames 1");
  EXPECT_FALSE(shown(h));
}

// The product of the CanvasGroup alphas from `name` up to its root, as the UI draws it.
float drawn_alpha(Hud& h, std::string name) {
  float alpha = 1;
  while (!name.empty()) {
    const Json o = h.send("get " + name);
    if (o["components"].contains("CanvasGroup"))
      alpha *= o["components"]["CanvasGroup"]["alpha"].get<float>();
    name = o["parent"].is_string() ? o["parent"].get<std::string>() : std::string();
  }
  return alpha;
}

// The HUD is hidden until the pointer moves, and fades out again when it rests, so a pilot on a
// controller seldom sees it; the warning must not fade with it.
TEST(ControllerWarning, StaysReadableWhileTheHudIsHiddenOrShown) {
  Hud h;
  h.set("keyboardinput", 0);
  plug(h, false);
  h.load();
  h.send("frames 1");
  ASSERT_LT(drawn_alpha(h, "Pausbutton"), 0.01f) << "the HUD starts hidden";
  EXPECT_TRUE(shown(h));
  EXPECT_FLOAT_EQ(drawn_alpha(h, kWarning), 1);
  h.send("tap v");  // the HUD's own show/hide key
  h.send("frames 2");
  ASSERT_FLOAT_EQ(drawn_alpha(h, "Pausbutton"), 1) << "the HUD shown";
  EXPECT_TRUE(shown(h));
  EXPECT_FLOAT_EQ(drawn_alpha(h, kWarning), 1);
}

class WarningOnEveryScenery : public testing::TestWithParam<int> {};

TEST_P(WarningOnEveryScenery, IsOnTheHud) {
  Hud h({}, GetParam());
  h.set("keyboardinput", 0);
  plug(h, false);
  h.send("frames 1");
  EXPECT_TRUE(shown(h));
  plug(h, true);
  h.send("frames 1");
  EXPECT_FALSE(shown(h));
}

INSTANTIATE_TEST_SUITE_P(Hud, WarningOnEveryScenery, kSceneries, scenery_name);

}  // namespace
}  // namespace uptilt::test
