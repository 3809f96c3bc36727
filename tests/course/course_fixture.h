#pragma once
// Two ways to meet the course generator:
//   CourseWorld  a small flat world built in code, with the templates and a generator that has
//                not run (its object is inactive), so a test can call placegate and its peers
//                one by one with fields it set by name;
//   GameScenes   the real scene files with every component registered, for whole runs of
//                scene 12 at many seeds.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/components.h"
#include "course/generatorscript.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/json_fields.h"
#include "platform/scenes/loader.h"
#include "prefs/keys.h"

namespace uptilt::test {

inline constexpr int kGeneratedScene = 12;
inline constexpr Vec3 kUnderground{0, -60, 0};
inline constexpr Vec3 kTreeAt{40, 0, 60};  // x, z of the one tree of CourseWorld
inline constexpr Vec3 kFlagAt{7, -60, 7};

class CourseWorld : public ::testing::Test {
 protected:
  CourseWorld() {
    install_physics(engine);
    engine.set_scene_builder([this](Engine& e, int index, std::string&) {
      auto scene = std::make_unique<Scene>(e, index, "course");
      e.add_modules(*scene);
      build(*scene);
      return scene;
    });
  }

  // Builds the world with its flat ground `ground` metres high, and sets the generator's
  // template references as the run would.
  void load(float ground = 0) {
    ground_ = ground;
    ASSERT_TRUE(engine.load_now(kGeneratedScene));
    set("port", "Port");
    set("gate", "Gate");
    set("cone", "Cone");
    set("quaden", "qav250");
  }

  // Static boxes at 50 m that the ground rays meet before the terrain; centre and size, m.
  void add_roof(Vec3 center, Vec3 size) {
    GameObject& roof = scene().create("Roof");
    roof.set_position(center);
    scene().add_component(roof, std::make_unique<BoxCollider>());
    roof.get<BoxCollider>()->size = size;
  }
  // The whole generation run, as the scene's creation would start it; returns its log.
  std::vector<std::string> run(int32_t seed) {
    prefs.write(keys::random_seed, seed);
    engine.log().take_lines();
    scene().find_any("Course generator")->set_active(true);
    return engine.log().take_lines();
  }

  Scene& scene() const { return *engine.scene(); }
  generatorscript& generator() const {
    return *scene().find_any("Course generator")->get<generatorscript>();
  }
  GameObject* find(const std::string& name) const { return scene().find(name); }

  // A field of the generator by its name (FIELD or FIELD[i]), as the console sets and reads it.
  void set(const char* field, const std::string& text) {
    std::string error;
    ASSERT_TRUE(write_field_text(
        generator(), field, text, [this](std::string_view n) { return scene().find_any(n); },
        error))
        << error;
  }
  Json get(const std::string& field) const { return read_field(generator(), field).value(); }
  Vec3 get_vec3(const std::string& field, int index = 0) const {
    const Json v = get(field);
    const auto k = static_cast<size_t>(3 * index);
    return {v[k].get<float>(), v[k + 1].get<float>(), v[k + 2].get<float>()};
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};

 private:
  void build(Scene& s) const {
    GameObject& terrain = s.create("Terrain");
    terrain.set_position({-350, ground_, -350});
    Terrain& t = terrain.add<Terrain>();
    t.size = {700, 10, 700};
    t.resolution = 17;
    terrain.add<TerrainCollider>();

    GameObject& port = s.create("Port");
    port.set_position(kUnderground);
    s.create("middlebar", &port);
    GameObject& gate = s.create("Gate");
    gate.set_position(kUnderground);
    BoxCollider& trigger = gate.add<BoxCollider>();
    trigger.is_trigger = true;
    trigger.size = {3, 2.5f, 0.6f};
    s.create("Light", &gate);
    s.create("Cone").set_position(kUnderground);

    GameObject& tree = s.create("Tree 1");
    tree.set_position({kTreeAt.x, ground_, kTreeAt.z});
    BoxCollider& trunk = tree.add<BoxCollider>();
    trunk.size = {2, 10, 2};
    trunk.center = {0, 5, 0};

    s.create("Flagga").set_position(kFlagAt);

    GameObject& quad = s.create("qav250");
    quad.set_position({5, ground_ + 1, 5});
    s.create("CameraGround");

    GameObject& generator = s.create("Course generator");
    generator.set_active(false);  // awake would run the whole layout
    generator.add<generatorscript>();
  }

  float ground_ = 0;
};

// The game's real scenes, loaded in-process as main() loads them. For sweeps over many seeds,
// scene 12 can also be loaded once with its generator held back; each rerun then lays out one
// seed's course with a fresh copy of that generator and first takes the previous course away,
// so a sweep pays for one scene load.
class GameScenes {
 public:
  GameScenes() {
    install_physics(engine);
    register_class_operations(engine);
    engine.set_scene_builder([this](Engine& e, int index, std::string& why) {
      if (!hold_generator_) return loader_.build(e, index, why);
      return loader_.build_from_text(e, index, held_text(), "12 held", why);
    });
  }

  // Scene 12 with "random_seed" = seed.
  bool load(int32_t seed) {
    prefs.write(keys::random_seed, seed);
    hold_generator_ = false;
    current_ = nullptr;
    std::string error;
    const bool ok = engine.load_now(kGeneratedScene, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }

  // Scene 12's course for `seed`, laid out again in the scene loaded once; the cone line,
  // which draws nothing, may be left out to save time.
  void rerun(int32_t seed, bool cone_line = true) {
    if (!current_) load_held();
    clear();
    prefs.write(keys::random_seed, seed);
    std::unique_ptr<Component> copy = held_->clone();
    std::string error;
    EXPECT_TRUE(write_field_text(*copy, "cone_line", cone_line ? "true" : "false", nullptr, error))
        << error;
    GameObject& runner = scene().create("Course rerun");
    current_ = static_cast<generatorscript*>(&scene().add_component(runner, std::move(copy)));
    scene().run_pending_starts();  // as a load does once every object has woken
  }

  Scene& scene() const { return *engine.scene(); }
  generatorscript& generator() const {
    return current_ ? *current_ : *scene().find_component<generatorscript>();
  }
  Json field(const std::string& name) const { return read_field(generator(), name).value(); }
  Vec3 vec3(const std::string& array, int index) const {
    const Json v = field(array);
    const auto k = static_cast<size_t>(3 * index);
    return {v[k].get<float>(), v[k + 1].get<float>(), v[k + 2].get<float>()};
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};

 private:
  struct Pose {
    GameObject* object;
    Vec3 position;
    Quat rotation;
  };

  static ComponentRegistry registry() {
    ComponentRegistry r;
    register_components(r);
    return r;
  }
  // The scene file with the generator's object inactive.
  std::string held_text() const {
    std::ifstream in(loader_.build_list().at(kGeneratedScene));
    Json doc = Json::parse(in);
    for (Json& o : doc["objects"]) {
      bool generator = false;
      for (const Json& c : o.value("components", Json::array()))
        generator |= c.value("type", "") == generatorscript::kClassName;
      if (generator) o["active"] = false;
    }
    return doc.dump();
  }
  void load_held() {
    hold_generator_ = true;
    baseline_.clear();
    poses_.clear();
    std::string error;
    ASSERT_TRUE(engine.load_now(kGeneratedScene, &error)) << error;
    for (GameObject* o : scene().objects()) {
      baseline_.insert(o);
      if (auto* g = o->get<generatorscript>()) held_ = g;
    }
    for (const char* name : {"qav250", "CameraGround", "Flagga"}) {
      GameObject* o = scene().find_any(name);
      poses_.push_back({o, o->position(), o->rotation()});
    }
    ASSERT_NE(held_, nullptr);
  }
  // Everything the last run made goes; what it moved or hid comes back.
  void clear() {
    for (GameObject* o : scene().roots())
      if (!baseline_.contains(o)) scene().destroy(*o);
    scene().flush_destroyed();
    for (const char* original : {"Port", "Gate", "Cone"})
      scene().find_any(original)->set_active(true);
    for (const Pose& p : poses_) {
      p.object->set_active(true);
      p.object->set_position(p.position);
      p.object->set_rotation(p.rotation);
    }
  }

  ComponentRegistry registry_ = registry();
  SceneLoader loader_{UPTILT_TEST_ASSET_DIR, registry_};
  bool hold_generator_ = false;
  generatorscript* held_ = nullptr;
  generatorscript* current_ = nullptr;
  std::set<GameObject*> baseline_;
  std::vector<Pose> poses_;
};

}  // namespace uptilt::test
