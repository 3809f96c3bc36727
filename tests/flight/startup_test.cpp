// The start-up sequence in a flight scene: settings read, body, cameras, stick mapping, lamps.

#include <cmath>
#include <ostream>

#include "flight/expo.h"
#include "flight_fixture.h"

namespace uptilt::test {
namespace {

TEST_F(FlightTest, EmptyStoreFliesWithTheFlightDefaults) {
  load();
  struct Expect {
    const char* name;
    float value;
  };
  const Expect floats[] = {
      {"throttlerate", 50},   {"yawrate", 13.55f},
      {"cyclicrate", 16.79f}, {"selflevelingmaxangle", 45},
      {"cameraangle", 330},   {"camerafov", 70},
      {"mass", 0.5f},         {"drag", 0.8f},
      {"angulardrag", 30},    {"gravity", 40},
      {"expo_ny", 0.5f},      {"superexpo", 0.5f},
      {"armed3d", 1},
  };
  for (const Expect& e : floats) EXPECT_EQ(field<float>(e.name), e.value) << e.name;
  EXPECT_EQ(field<int32_t>("ceiling"), 200);
  EXPECT_EQ(field<int32_t>("stabbe"), 0);
  EXPECT_EQ(field<int32_t>("deadzone"), 0);
  EXPECT_EQ(field<int32_t>("keyb_input"), 1);
  EXPECT_EQ(field<int32_t>("tidsskala"), 1);
  EXPECT_EQ(field<std::string>("lefthoriz"), "joyaxis01");
  EXPECT_EQ(field<std::string>("leftvert"), "joyaxis02");
  EXPECT_EQ(field<std::string>("righthoriz"), "joyaxis04");
  EXPECT_EQ(field<std::string>("rightvert"), "joyaxis05");
  for (const char* stick : {"lefthoriz", "leftvert", "righthoriz", "rightvert"}) {
    const std::string s = stick;
    EXPECT_EQ(field<int32_t>((s + "_inverse").c_str()), 1) << s;
    EXPECT_EQ(field<int32_t>((s + "_mul").c_str()), 100) << s;
    EXPECT_EQ(field<int32_t>((s + "_trim").c_str()), 0) << s;
  }

  Rigidbody& rb = body();
  EXPECT_EQ(rb.mass(), 0.5f);
  EXPECT_EQ(rb.drag(), 0.8f);
  EXPECT_EQ(rb.angular_drag(), 30.0f);
  EXPECT_EQ(rb.max_angular_velocity(), 55.0f);
  EXPECT_TRUE(rb.continuous());
  EXPECT_EQ(scene().module<PhysicsWorld>()->gravity(), Vec3(0, -40, 0));
  EXPECT_EQ(engine.time().time_scale(), 1.0f);
  EXPECT_EQ(engine.time().fixed_delta_time(), 0.02f);
  EXPECT_EQ(engine.display().vsync, 0);
  EXPECT_EQ(engine.display().target_frame_rate, 60);
  EXPECT_TRUE(object("TouchControlCamera").active_self());

  // The expo table is the curve of the two amounts; the spare entries stay 0.
  const auto table = field<std::vector<float>>("expovalue");
  ASSERT_EQ(table.size(), 2012u);
  EXPECT_EQ(table[1500], flight::expo_curve(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(table[0], -1.0f);
  EXPECT_EQ(table[2001], 0.0f);

  // Motors silent, the first pair playing, the second one still waiting for its delay.
  EXPECT_TRUE(sound("qav250", 0).playing());
  EXPECT_EQ(sound("qav250", 0).volume(), 0.0f);
  EXPECT_FALSE(sound("qav250", 1).playing());
  EXPECT_EQ(sound("qav250", 1).volume(), 0.0f);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(alpha(("Lampa " + std::to_string(k)).c_str()), 0.0f);
  EXPECT_EQ(field<GameObject*>("timerobject"), &object("Timer"));
  EXPECT_EQ(field<GameObject*>("kanvasen"), &object("Canvas"));
  EXPECT_EQ(field<GameObject*>("fpvkamera"), &object("CameraFPV"));
}

TEST_F(FlightTest, StoredSettingsAreAppliedWithTheirScales) {
  pref("throttlerate", 6550);
  pref("selflevelingmaxangle", 30);  // whole degrees, not hundredths
  pref("angulardrag", 2310);
  pref("gravity", 981);
  pref("mass", 75);
  pref("deadzone", 2);
  pref("lefthoriz", 12);
  pref("rightvert", 3);
  pref("leftvert_invertera", 0);
  pref("righthoriz_multiplicera", 50);
  pref("rightvert_trim", -7);
  pref("keyboardinput", 0);
  load();
  EXPECT_EQ(field<float>("throttlerate"), 65.5f);
  EXPECT_EQ(field<float>("selflevelingmaxangle"), 30.0f);
  EXPECT_EQ(body().angular_drag(), 23.1f);
  EXPECT_EQ(body().mass(), 0.75f);
  EXPECT_EQ(scene().module<PhysicsWorld>()->gravity().y, -9.81f);
  EXPECT_EQ(field<int32_t>("deadzone"), 2);
  EXPECT_EQ(field<std::string>("lefthoriz"), "joyaxis012");
  EXPECT_EQ(field<std::string>("rightvert"), "joyaxis03");
  EXPECT_EQ(field<int32_t>("leftvert_inverse"), 0);
  EXPECT_EQ(field<int32_t>("righthoriz_mul"), 50);
  EXPECT_EQ(field<int32_t>("rightvert_trim"), -7);
  EXPECT_EQ(field<int32_t>("keyb_input"), 0);
  EXPECT_FALSE(object("TouchControlCamera").active_self());
}

TEST_F(FlightTest, ThreeDModeStartsDisarmed) {
  pref("stabilizer", 2);
  load();
  EXPECT_EQ(quad().armed3d, 0.0f);
  EXPECT_EQ(field<int32_t>("stabbe"), 2);
}

void expect_euler_near(Vec3 actual, Vec3 expected) {
  for (int k = 0; k < 3; ++k) {
    float d = std::fmod(std::fabs(actual[k] - expected[k]), 360.0f);
    EXPECT_LT(std::min(d, 360 - d), 0.01f) << "axis " << k << ": " << actual[k];
  }
}

TEST_F(FlightTest, CamerasTakeTiltFieldOfViewStereoSpreadAndLoseMotionBlur) {
  pref("cameraangle", 34550);  // 345.5°
  pref("cameraFOV", 9000);
  spec.extra = [](Scene& s) {
    // The right eye starts elsewhere; the spread is taken from the left eye.
    s.find_any("sbscam_right")->set_local_position({5, 6, 7});
  };
  load();
  for (const char* name : {"CameraFPV", "sbscam_left", "sbscam_right"}) {
    SCOPED_TRACE(name);
    const Camera& cam = *object(name).get<Camera>();
    EXPECT_EQ(cam.fov, 90.0f);
    EXPECT_FALSE(cam.motion_blur);
    // The tilt replaces x; y and z are the FPV camera's.
    expect_euler_near(object(name).local_euler(), {345.5f, 20, 5});
  }
  EXPECT_EQ(object("sbscam_left").local_position(), Vec3(0.01f - 0.04f, 0.05f, 0.1f));
  EXPECT_EQ(object("sbscam_right").local_position(), Vec3(0.01f + 0.04f, 0.05f, 0.1f));
}

TEST_F(FlightTest, StereoOffAndMotionBlurOnLeaveTheCamerasAsTheSceneHasThem) {
  pref("stereo", 0);
  pref("motionblur", 1);
  load();
  EXPECT_EQ(object("sbscam_left").local_position(), Vec3(0.01f, 0.05f, 0.1f));
  EXPECT_EQ(object("sbscam_right").local_position(), Vec3(0.01f, 0.05f, 0.1f));
  EXPECT_TRUE(object("CameraFPV").get<Camera>()->motion_blur);
}

struct SunCase {
  int scene;
  int quality;
  float intensity;
};
void PrintTo(const SunCase& c, std::ostream* os) {
  *os << "scene " << c.scene << " quality " << c.quality;
}

class DimSun : public FlightTest, public ::testing::WithParamInterface<SunCase> {};

TEST_P(DimSun, OnlyTheCarParkAtLowQuality) {
  spec.build_index = GetParam().scene;
  engine.display().quality = GetParam().quality;
  load();
  EXPECT_EQ(object("Directional light").get<Light>()->intensity, GetParam().intensity);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DimSun,
                         ::testing::Values(SunCase{13, 0, 0.2f}, SunCase{13, 2, 0.2f},
                                           SunCase{13, 3, 0.9f}, SunCase{8, 0, 0.9f}));

TEST_F(FlightTest, MissingSceneObjectsAreSkipped) {
  spec.with_sun = false;
  spec.terrain = false;
  spec.build_index = 13;
  spec.gate_numbers = {1};
  pref("race", 1);
  pref("gravity", 0);  // nothing to stand on
  spec.extra = [](Scene& s) {
    for (const char* name : {"Canvas", "CameraFPV", "TouchControlCamera", "Lampa_ljud"})
      s.destroy(*s.find_any(name));
    s.flush_destroyed();
  };
  load();
  step(100);  // through the start signal
  EXPECT_EQ(field<int32_t>("currentgate"), 1);
  quad().die();
  step(5);
  EXPECT_EQ(field<GameObject*>("kanvasen"), nullptr);
  EXPECT_EQ(field<GameObject*>("timerobject"), nullptr);  // it lived under the canvas
}

}  // namespace
}  // namespace uptilt::test
