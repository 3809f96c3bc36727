// The window's focus hook around PauseGame: the console reaches PauseGame itself, not the hook.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/GUImanager.h"
#include "misc/Windows8Handler.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt::test {
namespace {

class FocusHook : public testing::Test {
 protected:
  FocusHook() {
    engine.set_scene_builder([](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "hud");
      scene->create("Canvas").add<GUImanager>();
      return scene;
    });
    EXPECT_TRUE(engine.load_now(8));
    prefs.write(keys::soundvolume, 80);
  }
  GUImanager& hud() const { return *engine.scene()->find_component<GUImanager>(); }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
};

TEST_F(FocusHook, LosingFocusPausesAndReturningResumesWithTheStoredVolume) {
  host_focus_changed(engine, false);
  EXPECT_EQ(engine.time().time_scale(), 0.0f);
  EXPECT_EQ(engine.listener_volume(), 0.0f);
  host_focus_changed(engine, true);
  EXPECT_EQ(engine.time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(engine.listener_volume(), 0.8f);
}

TEST_F(FocusHook, AGameTheHudPausedStaysPausedWhenTheWindowReturns) {
  hud().pausa();
  host_focus_changed(engine, false);
  host_focus_changed(engine, true);
  EXPECT_EQ(engine.time().time_scale(), 0.0f);
  EXPECT_EQ(engine.listener_volume(), 0.0f);
  hud().pausa();  // the player resumes with the HUD
  EXPECT_EQ(engine.time().time_scale(), 1.0f);
  EXPECT_FLOAT_EQ(engine.listener_volume(), 0.8f);
}

TEST_F(FocusHook, WorksWithoutAnyHud) {
  engine.set_scene_builder(
      [](Engine& e, int index, std::string&) { return std::make_unique<Scene>(e, index, "menu"); });
  ASSERT_TRUE(engine.load_now(0));
  host_focus_changed(engine, false);
  EXPECT_EQ(engine.time().time_scale(), 0.0f);
  host_focus_changed(engine, true);
  EXPECT_EQ(engine.time().time_scale(), 1.0f);
}

}  // namespace
}  // namespace uptilt::test
