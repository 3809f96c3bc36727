// Finding components by class and modules by type: final classes are found by their class tag,
// everything else as dynamic_cast finds it; both must give what dynamic_cast would.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace uptilt::test {
namespace {

class Shape : public Component {};  // an abstract base without a tag of its own
class Round final : public Shape {
  UPTILT_COMPONENT(Round)
};
class Square final : public Shape {
  UPTILT_COMPONENT(Square)
};
class Tagged : public Component {
  UPTILT_COMPONENT(Tagged)
};
class TaggedChild final : public Tagged {
  UPTILT_COMPONENT(TaggedChild)
};
// Final, but carrying its base's tag: only dynamic_cast can tell it apart.
class Untagged final : public Tagged {};

struct Lookup : testing::Test, EngineFixture {
  GameObject* object = nullptr;
  Component* square = nullptr;
  Component* round = nullptr;
  Component* child = nullptr;
  Component* untagged = nullptr;

  Lookup() {
    scenes[0] = [&](Scene& s) {
      object = &s.create("o");
      square = &object->add<Square>();
      round = &object->add<Round>();
      child = &object->add<TaggedChild>();
      untagged = &object->add(std::make_unique<Untagged>());
    };
    EXPECT_TRUE(engine.load_now(0));
  }
};

TEST_F(Lookup, GetFindsTheFirstComponentOfTheClassOrBelowIt) {
  EXPECT_EQ(object->get<Square>(), square);
  EXPECT_EQ(object->get<Round>(), round);
  EXPECT_EQ(object->get<const Round>(), round);
  EXPECT_EQ(object->get<Shape>(), square);
  EXPECT_EQ(object->get<Tagged>(), child);
  EXPECT_EQ(object->get<TaggedChild>(), child);
  EXPECT_EQ(object->get<Untagged>(), untagged);
  EXPECT_EQ(component_cast<Round>(square), nullptr);
  EXPECT_EQ(component_cast<Untagged>(child), nullptr);
  EXPECT_EQ(component_cast<Round>(nullptr), nullptr);
  EXPECT_EQ(engine.scene()->create("empty").get<Round>(), nullptr);
}

struct First : SceneModule {};
struct Second : SceneModule {};

TEST_F(Lookup, ModulesAreFoundByTypeAndTheLastAddedOfATypeCounts) {
  Scene& s = *engine.scene();
  EXPECT_EQ(s.module<First>(), nullptr);
  First& first = s.add_module(std::make_unique<First>());
  Second& second = s.add_module(std::make_unique<Second>());
  EXPECT_EQ(s.module<First>(), &first);
  EXPECT_EQ(s.module<Second>(), &second);
  First& again = s.add_module(std::make_unique<First>());
  EXPECT_EQ(s.module<First>(), &again);
  EXPECT_EQ(s.module<Second>(), &second);
}

}  // namespace
}  // namespace uptilt::test
