// The seed roll against the engine's generator, in a scene built in code: what the console
// cannot see is which generator the numbers come from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/GUImanager.h"
#include "hud/seed_text.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "prefs/keys.h"

namespace uptilt::test {
namespace {

constexpr int kGeneratedCourse = 12;

class SeedRoll : public testing::Test {
 protected:
  SeedRoll() {
    engine.set_scene_builder([this](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "hud");
      GameObject& canvas = scene->create("Canvas");
      canvas.add<CanvasGroup>();
      canvas.add<GUImanager>();
      if (with_field) {
        GameObject& field = scene->create("random_seed_input_field", &canvas);
        GameObject& hint = scene->create("Placeholder", &field);
        hint.add<Text>();
        field.add<InputField>().placeholder = &hint;
      }
      return scene;
    });
  }

  // Loads a scene and marks it, so that a reload shows as the mark's absence.
  void load(int index) {
    ASSERT_TRUE(engine.load_now(index));
    engine.scene()->create("mark");
  }
  bool reloaded() const { return engine.scene()->find("mark") == nullptr; }
  void frame() {
    input.begin_frame(1.0f / 60.0f);
    engine.run_frame(1.0f / 60.0f);
  }
  GUImanager& hud() const { return *engine.scene()->find_component<GUImanager>(); }
  std::string shown() const {
    return engine.scene()->find("random_seed_input_field")->get<InputField>()->text();
  }
  std::string hint() const { return engine.scene()->find("Placeholder")->get<Text>()->text; }
  int32_t stored() const { return prefs.read(keys::random_seed, -1); }

  bool with_field = true;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
};

TEST_F(SeedRoll, ShowsFortyNineDrawsOfTheEnginesGeneratorAndStoresTheFirstAndTheLast) {
  load(kGeneratedCourse);
  Random expected = engine.random();  // the sequence the roll must continue
  hud().ClickButton("randomize");
  int32_t first = 0;
  for (int f = 1; f <= 49; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const int32_t r = expected.range(hud::kRollMin, hud::kRollEnd);
    if (f == 1) first = r;
    if (f < 49) {
      frame();
      ASSERT_EQ(shown(), std::to_string(r));
      ASSERT_EQ(hint(), std::to_string(r));
      ASSERT_EQ(stored(), first) << "only the first number is stored during the roll";
      ASSERT_FALSE(reloaded());
      if (f == 10) hud().ClickButton("randomize");  // ignored: the roll is not restarted
    } else {
      frame();
      EXPECT_EQ(stored(), r) << "the last number shown is stored";
      EXPECT_TRUE(reloaded()) << "and built";
      EXPECT_EQ(shown(), std::to_string(r)) << "the new scene shows its seed";
    }
  }
}

TEST_F(SeedRoll, QuittingDuringTheRollKeepsTheFirstNumber) {
  load(kGeneratedCourse);
  Random expected = engine.random();
  hud().ClickButton("randomize");
  for (int f = 0; f < 10; ++f) frame();
  hud().ClickButton("quit");
  engine.apply_pending_load();  // as at the end of the frame the click came in
  EXPECT_EQ(engine.scene()->build_index(), 0);
  EXPECT_EQ(stored(), expected.range(hud::kRollMin, hud::kRollEnd));
}

TEST_F(SeedRoll, ASceneryWithoutTheFieldRollsUnseenAndReloads) {
  with_field = false;
  load(8);
  Random expected = engine.random();
  hud().ClickButton("randomize");
  int32_t last = 0;
  for (int f = 1; f <= 49; ++f) {
    last = expected.range(hud::kRollMin, hud::kRollEnd);
    frame();
  }
  EXPECT_EQ(stored(), last);
  EXPECT_TRUE(reloaded());
  EXPECT_EQ(engine.scene()->build_index(), 8);
}

}  // namespace
}  // namespace uptilt::test
