// The scene's list of moved objects, which lets services mirror only what changed.

#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"

namespace uptilt::test {
namespace {

struct MovedList : testing::Test, EngineFixture {
  Scene& scene() { return *engine.scene(); }
  MovedList() {
    scenes[0] = [](Scene&) {};
    engine.load_now(0);
  }
  std::vector<GameObject*> moved() { return scene().moved(); }
};

TEST_F(MovedList, KeptOnlyOnceAsked) {
  GameObject& a = scene().create("A");
  a.set_position({1, 0, 0});
  EXPECT_TRUE(moved().empty());
  scene().track_moves();
  a.set_position({2, 0, 0});
  EXPECT_EQ(moved(), std::vector<GameObject*>{&a});
}

TEST_F(MovedList, EachChangeOfAnObjectListsItOnceUntilCleared) {
  scene().track_moves();
  GameObject& parent = scene().create("Parent");
  GameObject& child = scene().create("Child", &parent);
  GameObject& other = scene().create("Other");
  scene().clear_moved();
  parent.set_position({1, 2, 3});
  parent.set_euler({0, 90, 0});
  parent.set_local_scale({2, 2, 2});
  // The child moved with its parent and is not listed for it.
  EXPECT_EQ(moved(), std::vector<GameObject*>{&parent});
  other.set_parent(&parent);
  child.set_local_position({0, 1, 0});
  EXPECT_EQ(moved(), (std::vector<GameObject*>{&parent, &other, &child}));
  scene().clear_moved();
  EXPECT_TRUE(moved().empty());
  child.set_local_position({0, 2, 0});
  EXPECT_EQ(moved(), std::vector<GameObject*>{&child});
}

TEST_F(MovedList, ADestroyedObjectLeavesItAtTheEndOfTheFrame) {
  scene().track_moves();
  GameObject& gone = scene().create("Gone");
  GameObject& kept = scene().create("Kept");
  scene().clear_moved();
  gone.set_position({1, 0, 0});
  kept.set_position({1, 0, 0});
  scene().destroy(gone);
  frames(1);
  EXPECT_EQ(moved(), std::vector<GameObject*>{&kept});
}

}  // namespace
}  // namespace uptilt::test
