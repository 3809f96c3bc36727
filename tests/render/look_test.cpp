// What a pilot must be able to read: the stored quality in force from the first frame of any
// scene, gate frames bright whatever the sun does, the next gate's light from the gate before,
// the quad from the ground camera at 50 m, and no prop of the quad's own in its FPV view.

#include <memory>

#include "gl_fixture.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "prefs/keys.h"

namespace uptilt::test {
namespace {

constexpr int kMeadow = 8;
constexpr int kGenerated = 12;

// The game set up as main() does it, headless: no window needed to see the stored quality.
struct Game {
  ComponentRegistry registry;
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  std::unique_ptr<SceneLoader> loader;
  Game() {
    install_physics(engine);
    register_components(registry);
    register_class_operations(engine);
    loader = std::make_unique<SceneLoader>(UPTILT_ASSET_DIR, registry);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader->build(e, index, why); });
  }
};

struct Stored {
  int32_t stored;
  int drawn;
};
class StoredQuality : public testing::TestWithParam<Stored> {};

TEST_P(StoredQuality, HoldsFromTheStartOfAnyScene) {
  Game game;
  game.prefs.write(keys::quality, GetParam().stored);
  std::string error;
  for (int scene : {kGenerated, kMeadow}) {
    game.engine.display().quality = 99 - scene;  // whatever the scene before left
    ASSERT_TRUE(game.engine.load_now(scene, &error)) << error;
    EXPECT_EQ(game.engine.display().quality, GetParam().drawn) << "scene " << scene;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, StoredQuality,
                         testing::Values(Stored{0, 0}, Stored{2, 2}, Stored{5, 5}, Stored{-4, 0},
                                         Stored{17, 5}));

TEST(StoredQualityKey, AnEmptyStoreDrawsAtZero) {
  Game game;
  game.engine.display().quality = 4;
  std::string error;
  ASSERT_TRUE(game.engine.load_now(kMeadow, &error)) << error;
  EXPECT_EQ(game.engine.display().quality, 0);
}

class Look : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    load(kMeadow);
  }
  // The ground camera moved to `at`, looking along `forward` (level), alone on the screen.
  GameObject& eye_at(Vec3 at, float heading) {
    only_cameras({"CameraGround"});
    GameObject& eye = object("CameraGround");
    eye.set_position(at);  // no frame runs, so its look-at does not turn it
    eye.set_euler({0, heading, 0});
    return eye;
  }
};

bool is_bright_orange(glm::ivec3 c) {
  return c.x > 200 && c.y > 80 && c.y < 170 && c.z < 90;
}
bool is_gate_light(glm::ivec3 c) {
  return c.y > 200 && c.x < c.y - 60 && c.z < c.y - 40;
}

TEST_F(Look, GateFramesStayBrightUnderADimSunAtEveryLevel) {
  object("Directional light").get<Light>()->intensity = 0.1f;
  const GameObject& port = object("Port 1");  // heading 0: the course runs along +z
  GameObject& eye = eye_at(port.position() + Vec3{0, 1.4f, -12}, 0);
  for (int level : {0, 5}) {
    engine.display().quality = level;
    draw();
    const Frame f = draw();
    keep(f, "gate_dim_sun_" + std::to_string(level));
    for (const char* part : {"Post left", "Post right", "middlebar"}) {
      const glm::vec2 at =
          project(eye, camera("CameraGround"), port.child(part)->position(), f.width, f.height);
      EXPECT_GE(count_near(f, at, 3, is_bright_orange), 20) << part << " at level " << level;
    }
  }
}

// From 80 m, about the distance between two gates, the light inside the frame is a strip of
// many pixels, not a hairline.
TEST_F(Look, TheNextGatesLightReadsFromTheGateBefore) {
  GameObject& gate = object("Gate 1");
  gate.set_active(true);  // as the race shows the next gate
  gate.child("Light")->set_active(true);
  GameObject& eye = eye_at(gate.position() + Vec3{0, 1.5f, -80}, 0);
  camera("CameraGround").fov = 70;  // as the FPV camera sees it
  engine.display().quality = 0;
  draw();
  const Frame f = draw();
  keep(f, "gate_light_80m");
  const glm::vec2 at =
      project(eye, camera("CameraGround"), gate.child("Light")->position(), f.width, f.height);
  EXPECT_GE(count_near(f, at, 14, is_gate_light), 60);
}

// 50 m off against the sky, with the ground camera's field of view: the quad shows as a cluster
// of bright pixels, not a dark speck.
TEST_F(Look, TheQuadReadsFromTheGroundCameraAtFiftyMetres) {
  GameObject& quad = object("qav250");
  quad.set_position(quad.position() + Vec3{0, 12, 0});
  quad.set_euler({0, 90, 0});  // side on
  GameObject& eye = eye_at(quad.position() + Vec3{0, -1, -50}, 0);
  engine.display().quality = 0;
  draw();
  const Frame with = draw();
  keep(with, "quad_50m");
  quad.set_active(false);
  const Frame without = draw();
  const glm::vec2 at =
      project(eye, camera("CameraGround"), quad.position(), with.width, with.height);
  int changed = 0, bright = 0;
  for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y)
    for (int x = static_cast<int>(at.x) - 12; x <= static_cast<int>(at.x) + 12; ++x) {
      const glm::ivec3 c = with.at(x, y), d = glm::abs(c - without.at(x, y));
      if (d.x + d.y + d.z < 30) continue;
      ++changed;
      if (c.x + c.y + c.z > 600) ++bright;
    }
  EXPECT_GE(changed, 20);
  EXPECT_GE(bright, 4);
}

// A wire 1 cm thick, 80 m off, is a tenth of a pixel: drawn as it is it breaks into dots; it must
// show as an unbroken line across every column it spans.
TEST_F(Look, ThinShapesFarOffStayUnbrokenLines) {
  GameObject& eye = eye_at(object("Port 1").position() + Vec3{0, 30, -60}, 0);
  GameObject& wire = engine.scene()->create("Wire");
  wire.set_position(eye.position() + Vec3{0, 2, 80});
  wire.set_euler({0, 0, 3});  // a slight slope, so a thin line would alias into dashes
  wire.set_local_scale({24, 0.01f, 0.01f});
  auto& mr = static_cast<MeshRenderer&>(
      engine.scene()->add_component(wire, std::make_unique<MeshRenderer>()));
  mr.color = {0.05f, 0.05f, 0.05f, 1};
  for (int level : {0, 2}) {
    engine.display().quality = level;
    wire.set_active(true);
    draw();
    const Frame with = draw();
    keep(with, "wire_" + std::to_string(level));
    wire.set_active(false);
    const Frame without = draw();
    const Camera& cam = camera("CameraGround");
    const float x0 = project(eye, cam, wire.position() - Vec3{11, 0, 0}, with.width, with.height).x;
    const float x1 = project(eye, cam, wire.position() + Vec3{11, 0, 0}, with.width, with.height).x;
    int columns = 0, shown = 0;
    for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x, ++columns)
      for (int y = 0; y < with.height; ++y) {
        const glm::ivec3 d = glm::abs(with.at(x, y) - without.at(x, y));
        if (d.x + d.y + d.z > 60) {
          ++shown;
          break;
        }
      }
    EXPECT_GT(columns, 150) << "level " << level;
    EXPECT_EQ(shown, columns) << "level " << level;
  }
}

// The props sit beside the FPV camera's view: drawn, they would show as slivers at its edges.
TEST_F(Look, NoPropOfItsOwnInTheFpvView) {
  GameObject& quad = object("qav250");
  quad.set_position(quad.position() + Vec3{0, 3, 0});
  only_cameras({"CameraFPV"});
  for (const char* tilt : {"0", "330"}) {
    object("CameraFPV").set_euler({tilt[0] == '0' ? 0.0f : 330.0f, 0, 0});
    draw();
    const Frame with = draw();
    for (const char* prop : {"Prop FR", "Prop FL", "Prop BR", "Prop BL"})
      quad.child(prop)->set_active(false);
    const Frame without = draw();
    for (const char* prop : {"Prop FR", "Prop FL", "Prop BR", "Prop BL"})
      quad.child(prop)->set_active(true);
    EXPECT_EQ(with.rgba, without.rgba) << "camera tilt " << tilt;
  }
  // The ground camera still sees them: the layer hides them from the quad's own cameras only.
  only_cameras({"CameraGround"});
  GameObject& eye = object("CameraGround");
  eye.set_position(quad.position() + Vec3{0, 0.6f, -0.8f});
  eye.set_euler({35, 0, 0});
  const Frame with = draw();
  quad.child("Prop BL")->set_active(false);
  const Frame without = draw();
  EXPECT_NE(with.rgba, without.rgba);
}

}  // namespace
}  // namespace uptilt::test
