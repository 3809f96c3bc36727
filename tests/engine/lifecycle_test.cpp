#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"

namespace uptilt::test {
namespace {

using Calls = std::vector<std::string>;

size_t count(const Calls& calls, const std::string& what) {
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), what));
}

class LoadOnUpdate : public Component {
  UPTILT_COMPONENT(LoadOnUpdate)
 public:
  void update() override { engine().request_load(1); }
};

// A base of its own, so the log outlives the engine: the scene's last calls are recorded too.
struct CallLog {
  Calls calls;
};

struct Lifecycle : testing::Test, CallLog, EngineFixture {
  Recorder& add_recorder(Scene& s, const char* name, GameObject* parent = nullptr) {
    auto& r = s.create(name, parent).add<Recorder>();
    r.calls = &calls;
    return r;
  }
};

TEST_F(Lifecycle, AwakeAllThenStartBeforeTheFirstStep) {
  scenes[0] = [&](Scene& s) {
    add_recorder(s, "a");
    add_recorder(s, "b");
  };
  ASSERT_TRUE(engine.load_now(0));
  EXPECT_EQ(calls, (Calls{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start"}));
  calls.clear();
  frames(2);  // 1/30 s: one fixed step of 0.02 s
  EXPECT_EQ(calls, (Calls{"a:update", "b:update", "a:fixed", "b:fixed", "a:update", "b:update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivated) {
  GameObject* hidden = nullptr;
  scenes[0] = [&](Scene& s) {
    Recorder& parent = add_recorder(s, "parent");
    add_recorder(s, "child", &parent.object());
    parent.object().set_active(false);
    hidden = &parent.object();
  };
  ASSERT_TRUE(engine.load_now(0));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine.scene()->find("child"), nullptr);
  EXPECT_NE(engine.scene()->find_any("child"), nullptr);

  hidden->set_active(true);
  EXPECT_EQ(calls, (Calls{"parent:awake", "parent:enable", "child:awake", "child:enable"}));
  calls.clear();
  frames(1);
  EXPECT_EQ(calls, (Calls{"parent:start", "child:start", "parent:update", "child:update"}));
  calls.clear();
  hidden->set_active(false);
  EXPECT_EQ(calls, (Calls{"parent:disable", "child:disable"}));
  hidden->set_active(true);
  EXPECT_EQ(count(calls, "parent:awake"), 0u);  // awake only once
}

TEST_F(Lifecycle, LoadDuringAFrameHappensAtItsEnd) {
  scenes[0] = [&](Scene& s) { add_recorder(s, "old"); };
  scenes[1] = [&](Scene& s) { add_recorder(s, "new"); };
  ASSERT_TRUE(engine.load_now(0));
  calls.clear();

  engine.scene()->create("loader").add<LoadOnUpdate>();
  frames(1);
  // The old scene finished its frame, then the new scene was created and started.
  EXPECT_EQ(calls, (Calls{"old:update", "old:disable", "old:destroy", "new:awake", "new:enable",
                          "new:start"}));
  EXPECT_EQ(engine.scene()->build_index(), 1);
  EXPECT_EQ(engine.scene()->steps_in_scene(), 0);
}

TEST_F(Lifecycle, LoadAskedOutsideAFrameWaitsUntilApplied) {
  scenes[0] = [&](Scene& s) { add_recorder(s, "old"); };
  scenes[1] = [&](Scene& s) { add_recorder(s, "new"); };
  ASSERT_TRUE(engine.load_now(0));
  GameObject* caller = engine.scene()->find("old");
  engine.request_load(1);  // as a console click into a component does
  EXPECT_EQ(engine.scene()->find("old"), caller) << "the caller's scene lives on";
  engine.apply_pending_load();
  EXPECT_EQ(engine.scene()->build_index(), 1);
  engine.apply_pending_load();  // nothing pending: nothing happens
  EXPECT_EQ(count(calls, "new:awake"), 1u);
}

TEST_F(Lifecycle, FailedLoadKeepsTheOldScene) {
  scenes[0] = [&](Scene& s) { add_recorder(s, "old"); };
  ASSERT_TRUE(engine.load_now(0));
  std::string error;
  EXPECT_FALSE(engine.load_now(5, &error));
  EXPECT_EQ(error, "no scene 5");
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->build_index(), 0);
  EXPECT_EQ(count(calls, "old:destroy"), 0u);
}

TEST_F(Lifecycle, FindIsByExactNameAndFollowsRenames) {
  scenes[0] = [&](Scene& s) {
    s.create("Gate 1");
    s.create("Gate 10");
    s.create("Text");
    s.create("Text");
  };
  ASSERT_TRUE(engine.load_now(0));
  Scene& s = *engine.scene();
  EXPECT_EQ(s.find("Gate"), nullptr);
  ASSERT_NE(s.find("Gate 1"), nullptr);
  s.find("Gate 10")->set_name("Gate 2");
  EXPECT_EQ(s.find("Gate 10"), nullptr);
  EXPECT_EQ(s.find("Gate 2")->name(), "Gate 2");
  EXPECT_EQ(s.find_prefix("Gate ").size(), 2u);
  GameObject* first_text = s.find("Text");
  first_text->set_active(false);
  EXPECT_NE(s.find("Text"), first_text);  // the other one
}

// A remembered name searches again whenever the answer may have changed; after each step it
// must give what a search by the text gives.
TEST_F(Lifecycle, ARememberedNameFindsWhatTheTextFindsAfterEveryChange) {
  scenes[0] = [&](Scene& s) { s.create("parent"); };
  ASSERT_TRUE(engine.load_now(0));
  Scene& s = *engine.scene();
  const ObjectName name("Terrain");
  GameObject* parent = s.find("parent");
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* third = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    GameObject** expected;  // null: nothing found
  };
  const std::vector<Step> steps = {
      {"none yet", [] {}, nullptr},
      {"created under a parent", [&] { first = &s.create("Terrain", parent); }, &first},
      {"a later one", [&] { second = &s.create("Terrain"); }, &first},
      {"the parent deactivated", [&] { parent->set_active(false); }, &second},
      {"the parent active again", [&] { parent->set_active(true); }, &first},
      {"renamed away", [&] { first->set_name("Ground"); }, &second},
      {"deactivated", [&] { second->set_active(false); }, nullptr},
      {"active again", [&] { second->set_active(true); }, &second},
      {"destroyed", [&] { s.destroy(*second); }, nullptr},
      {"replaced", [&] { third = &s.create("Terrain"); }, &third},
      {"the destroyed one gone", [&] { frames(1); }, &third},
      {"renamed to it",
       [&] {
         third->set_name("Sea");
         parent->set_name("Terrain");
       },
       &parent},
  };
  for (const Step& step : steps) {
    step.change();
    GameObject* expected = step.expected ? *step.expected : nullptr;
    EXPECT_EQ(s.find("Terrain"), expected) << step.what;
    EXPECT_EQ(s.find(name), expected) << step.what;
  }
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndChildrenWithFreshComponents) {
  GameObject* original = nullptr;
  scenes[0] = [&](Scene& s) {
    Recorder& r = add_recorder(s, "template");
    r.value = 42;
    s.create("light", &r.object()).set_local_position({0, 2, 0});
    r.object().set_position({5, 0, 0});
    original = &r.object();
  };
  ASSERT_TRUE(engine.load_now(0));
  calls.clear();
  Scene& s = *engine.scene();
  GameObject& copy = s.instantiate(*original);
  EXPECT_EQ(calls, (Calls{"template:awake", "template:enable"}));
  ASSERT_NE(copy.get<Recorder>(), original->get<Recorder>());
  EXPECT_EQ(copy.get<Recorder>()->value, 42);
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copy.children()[0]->name(), "light");
  EXPECT_FLOAT_EQ(copy.children()[0]->position().y, 2.0f);
  EXPECT_FLOAT_EQ(copy.position().x, 5.0f);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  scenes[0] = [&](Scene& s) {
    Recorder& r = add_recorder(s, "doomed");
    add_recorder(s, "child", &r.object());
  };
  ASSERT_TRUE(engine.load_now(0));
  Scene& s = *engine.scene();
  s.destroy(*s.find("doomed"));
  EXPECT_EQ(s.find("doomed"), nullptr);
  calls.clear();
  frames(1);
  EXPECT_EQ(count(calls, "doomed:destroy"), 1u);
  EXPECT_EQ(count(calls, "child:destroy"), 1u);
  EXPECT_TRUE(s.objects().empty());
}

// Components with only one of the two phases, or none, between ones with both: each phase
// still calls exactly its own, in creation order, through disabling, adding and destroying.
class FixedOnly : public Component {
  UPTILT_COMPONENT(FixedOnly)
 public:
  Calls* calls = nullptr;
  void fixed_update() override { calls->push_back(object().name() + ":fixed"); }
};
class UpdateOnly : public Component {
  UPTILT_COMPONENT(UpdateOnly)
 public:
  Calls* calls = nullptr;
  void update() override { calls->push_back(object().name() + ":update"); }
};
class Idle : public Component {
  UPTILT_COMPONENT(Idle)
};

TEST_F(Lifecycle, EachPhaseCallsItsOwnInCreationOrder) {
  scenes[0] = [&](Scene& s) {
    s.create("idle 1").add<Idle>();
    s.create("fixed").add<FixedOnly>().calls = &calls;
    s.create("idle 2").add<Idle>();
    s.create("update").add<UpdateOnly>().calls = &calls;
    add_recorder(s, "both");
  };
  ASSERT_TRUE(engine.load_now(0));
  Scene& s = *engine.scene();
  auto one_frame = [&] {  // a frame of one fixed step: the step, then the updates
    calls.clear();
    frames(1, 0.02f);
    return calls;
  };
  frames(1, 0.02f);  // every component has been called once: the idle ones are known now
  EXPECT_EQ(one_frame(), (Calls{"fixed:fixed", "both:fixed", "update:update", "both:update"}));

  s.find("fixed")->get<FixedOnly>()->set_enabled(false);
  EXPECT_EQ(one_frame(), (Calls{"both:fixed", "update:update", "both:update"}));

  s.find("fixed")->get<FixedOnly>()->set_enabled(true);
  add_recorder(s, "late");
  s.destroy(*s.find("update"));
  one_frame();  // "late" starts, the destroy takes effect at the end of the frame
  EXPECT_EQ(one_frame(),
            (Calls{"fixed:fixed", "both:fixed", "late:fixed", "both:update", "late:update"}));
}

TEST(Transform, ChildFollowsParentPose) {
  PrefStore prefs;
  Input input;
  Engine engine(prefs, input);
  Scene s(engine, 0, "t");
  GameObject& parent = s.create("p");
  GameObject& child = s.create("c", &parent);
  child.set_local_position({0, 0, 1});
  parent.set_position({10, 0, 0});
  parent.set_euler({0, 90, 0});
  const Vec3 p = child.position();
  EXPECT_NEAR(p.x, 11, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
  child.set_position({0, 0, 0});
  EXPECT_NEAR(child.position().x, 0, 1e-5f);
  EXPECT_NEAR(glm::length(child.forward() - Vec3{1, 0, 0}), 0, 1e-5f);
  const uint32_t before = child.transform_revision();
  parent.set_position({0, 1, 0});
  EXPECT_NE(child.transform_revision(), before);
}

}  // namespace
}  // namespace uptilt::test
