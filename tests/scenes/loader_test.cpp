#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/input/input.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "probe.h"

namespace uptilt::test {
namespace {

namespace fs = std::filesystem;

// A throwaway asset folder with scenes and prefabs written by the test.
struct Loader : testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("uptilt_loader_" + std::to_string(::getpid()) + "_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;

  Loader() {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    registry.add<Probe>();
  }
  ~Loader() override { fs::remove_all(dir); }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(dir / relative) << text;
  }
  std::unique_ptr<Scene> load(int index, std::string& error) {
    SceneLoader loader(dir, registry);
    return loader.build(engine, index, error);
  }
};

TEST_F(Loader, BuildsObjectsFieldsAndReferences) {
  write("prefabs/gate.json",
        R"({"name": "Gate", "components": [{"type": "Probe", "target": "Light"}],
                                 "children": [{"name": "Light"}]})");
  write("scenes/03_test.json", R"({"objects": [
    {"name": "quad", "position": [1, 2, 3], "euler": [0, 90, 0],
     "components": [{"type": "Probe", "rate": 0.25, "count": -7, "flag": true, "label": "x y",
                     "offset": [1, 2, 3], "table": [4, 5], "gates": ["Gate 1", null, "Gate 2"],
                     "target": "Gate 2", "peer": "Gate 1"}]},
    {"prefab": "gate", "name": "Gate 1", "position": [0, 0, 10]},
    {"prefab": "gate", "name": "Gate 2", "active": false,
     "components": [{"type": "Probe", "count": 9}], "overrides": {"Light": {"position": [0, 3, 0]}}}
  ]})");
  std::string error;
  auto scene = load(3, error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->name(), "test");
  GameObject* quad = scene->find_any("quad");
  ASSERT_TRUE(quad);
  EXPECT_FLOAT_EQ(quad->position().z, 3);
  EXPECT_NEAR(quad->euler().y, 90, 1e-4);
  Probe* p = quad->get<Probe>();
  EXPECT_FLOAT_EQ(p->rate, 0.25f);
  EXPECT_EQ(p->count, -7);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "x y");
  EXPECT_EQ(p->table, (std::array<float, 4>{4, 5, 0, 0}));
  GameObject* gate1 = scene->find_any("Gate 1");
  GameObject* gate2 = scene->find_any("Gate 2");
  EXPECT_EQ(p->gates[0], gate1);
  EXPECT_EQ(p->gates[1], nullptr);
  EXPECT_EQ(p->gates[2], gate2);
  EXPECT_EQ(p->target, gate2);
  EXPECT_EQ(p->peer, gate1->get<Probe>());
  // Each prefab copy refers to its own light, and the instance's values win.
  EXPECT_EQ(gate1->get<Probe>()->target, gate1->child("Light"));
  EXPECT_EQ(gate2->get<Probe>()->target, gate2->child("Light"));
  EXPECT_EQ(gate2->get<Probe>()->count, 9);
  EXPECT_EQ(gate1->get<Probe>()->count, 3);
  EXPECT_FALSE(gate2->active_self());
  EXPECT_FLOAT_EQ(gate2->child("Light")->local_position().y, 3);
}

struct BrokenCase {
  const char* scene;
  const char* message;
};

TEST_F(Loader, BrokenFilesNameFileObjectAndField) {
  write("prefabs/broken.json", R"({"name": "B", "components": [{"type": "Probe", "count": 1.5}]})");
  const BrokenCase cases[] = {
      {R"({"objects": [ {"name": "a", )", "assets/scenes/01_case.json: bad JSON: parse error"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Rotor"}]}]})",
       "assets/scenes/01_case.json: object \"quad\": unknown component \"Rotor\""},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "rate": "fast"}]}]})",
       "assets/scenes/01_case.json: object \"quad\": component \"Probe\": field \"rate\": "
       "expected a number, got text"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "count": 2.5}]}]})",
       "assets/scenes/01_case.json: object \"quad\": component \"Probe\": field \"count\": "
       "expected a whole number, got a number"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "offset": [1, 2]}]}]})",
       "assets/scenes/01_case.json: object \"quad\": component \"Probe\": field \"offset\": "
       "expected an array of 3 numbers"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "speed": 1}]}]})",
       "assets/scenes/01_case.json: object \"quad\": component \"Probe\": unknown field \"speed\""},
      {R"({"objects": [{"name": "quad", "prefab": "nothing"}]})",
       "assets/scenes/01_case.json: object \"quad\": field \"prefab\": no prefab \"nothing\""},
      {R"({"objects": [{"name": "quad", "prefab": "../scenes/01_case"}]})",
       "assets/scenes/01_case.json: object \"quad\": field \"prefab\": no prefab"},
      {R"({"objects": [{"name": "quad", "position": [0, "up", 0]}]})",
       "assets/scenes/01_case.json: object \"quad\": field \"position\": expected an array of 3"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "target": "Nobody"}]}]})",
       "assets/scenes/01_case.json: object \"quad\": component \"Probe\": field \"target\": no "
       "object named \"Nobody\""},
      {R"({"objects": [{"prefab": "broken"}]})",
       "assets/prefabs/broken.json: object \"B\": component \"Probe\": field \"count\""},
      {R"({"objects": [{"name": "quad", "colour": 1}]})",
       "assets/scenes/01_case.json: object \"quad\": unknown field \"colour\""},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.scene);
    write("scenes/01_case.json", c.scene);
    std::string error;
    EXPECT_FALSE(load(1, error));
    // The file is named relative to the asset folder's parent, as a player would see it.
    std::string expected = c.message;
    EXPECT_NE(error.find(expected.substr(expected.find('/') + 1)), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

std::string nested_children(int levels) {
  std::string text = R"({"objects": [)";
  for (int k = 0; k < levels; ++k) text += R"({"name": "n", "children": [)";
  for (int k = 0; k < levels; ++k) text += "]}";
  return text + "]}";
}

// Files that once aborted the game (an exception through main, a stack overflow, bad_alloc)
// give one line of error, and the running scene stays.
TEST_F(Loader, HostileFilesGiveOneLineErrorsAndKeepTheRunningScene) {
  registry.add<Terrain>();
  write("scenes/00_ok.json", R"({"objects": [{"name": "keeper"}]})");
  const BrokenCase cases[] = {
      {R"({"objects": [{"name": "quad", "position": [1e999, 0, 0]}]})", "bad JSON: number"},
      {R"({"objects": [{"name": "quad", "position": [1e300, 0, 0]}]})",
       "object \"quad\": field \"position\": expected an array of 3 numbers"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "rate": -1e39}]}]})",
       "field \"rate\": expected a number within the 32-bit float range"},
      {R"({"objects": [{"name": "quad", "components": [{"type": "Probe", "table": [1, 1e40]}]}]})",
       "field \"table\": expected a number within the 32-bit float range"},
      {R"({"objects": [{"name": 5}]})", "field \"name\": expected text"},
      {R"({"objects": [{"name": "p", "children": [{"name": [1]}]}]})",
       "object \"p\": field \"name\": expected text"},
      {R"({"name": 5, "objects": []})", "01_case.json: field \"name\": expected text"},
      {R"({"objects": [{"prefab": "gate", "name": {}}]})", "field \"name\": expected text"},
      {R"({"objects": [{"name": "Terrain", "components": [{"type": "Terrain",
           "resolution": 100000}]}]})",
       "01_case.json: cannot be built: terrain resolution 100000 is above the most, 4097"},
  };
  write("prefabs/gate.json", R"({"name": "Gate"})");
  std::vector<BrokenCase> all(std::begin(cases), std::end(cases));
  const std::string deep = nested_children(10000);
  all.push_back({deep.c_str(), "objects nested more than 64 deep"});
  std::string overrides =
      R"({"objects": [{"name": "a", "children": [{"name": "b"}], "overrides": )";
  // Each override gives its target a child "b" and overrides that one in turn.
  for (int k = 0; k < 10000; ++k)
    overrides += R"({"b": {"children": [{"name": "b"}], "overrides": )";
  overrides += "{}";
  for (int k = 0; k < 10000; ++k) overrides += "}}";
  overrides += "}]}";
  all.push_back({overrides.c_str(), "nested more than 64 deep"});

  write("scenes/01_case.json", "{}");  // in the build list
  SceneLoader loader(dir, registry);
  engine.set_scene_builder(
      [&](Engine& e, int i, std::string& why) { return loader.build(e, i, why); });
  ASSERT_TRUE(engine.load_now(0));
  for (const BrokenCase& c : all) {
    SCOPED_TRACE(std::string(c.scene).substr(0, 120));
    write("scenes/01_case.json", c.scene);
    std::string error;
    EXPECT_FALSE(engine.load_now(1, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    ASSERT_TRUE(engine.scene());
    EXPECT_NE(engine.scene()->find("keeper"), nullptr);
  }
  // Nesting up to the limit still loads.
  write("scenes/01_case.json", nested_children(60));
  std::string error;
  EXPECT_TRUE(engine.load_now(1, &error)) << error;
}

TEST_F(Loader, FailedLoadDuringPlayKeepsTheRunningScene) {
  write("scenes/00_ok.json", R"({"objects": [{"name": "keeper"}]})");
  write("scenes/01_bad.json", R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})");
  SceneLoader loader(dir, registry);
  engine.set_scene_builder(
      [&](Engine& e, int i, std::string& why) { return loader.build(e, i, why); });
  ASSERT_TRUE(engine.load_now(0));
  std::string error;
  EXPECT_FALSE(engine.load_now(1, &error));
  EXPECT_NE(error.find("unknown component \"Nope\""), std::string::npos);
  ASSERT_TRUE(engine.scene());
  EXPECT_NE(engine.scene()->find("keeper"), nullptr);
  EXPECT_FALSE(engine.load_now(7, &error));
  EXPECT_EQ(error, "there is no scene with build index 7");
}

}  // namespace
}  // namespace uptilt::test
