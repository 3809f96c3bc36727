// The line-of-sight ground camera of the real meadow, and the host's pause hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud_console.h"

namespace uptilt::test {
namespace {

TEST(GroundCamera, ZoomsByDistanceWithinOneToNinetyMetres) {
  Hud h;
  // No fixed steps while paused, so the quad stays exactly where it is put.
  h.send("call Windows8Handler PauseGame true");
  h.send("set CameraGround position 0 10 0");
  struct Row {
    const char* x;
    double fov;
  };
  const Row rows[] = {{"1", 59.5},   {"10", 55},   {"40", 40},   {"80", 20},    {"90", 15},
                      {"90.01", 15}, {"0.99", 15}, {"45", 37.5}, {"0.5", 37.5}, {"200", 37.5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("distance ") + r.x);
    h.send(std::string("set qav250 position ") + r.x + " 10 0");
    h.send("frames 1");
    for (const char* cam : {"CameraGround", "sbsgroundcam_left", "sbsgroundcam_right"})
      EXPECT_NEAR(h.fov(cam), r.fov, 1e-4) << cam;
    EXPECT_NEAR(h.send("get CameraGround")["euler"][1].get<double>(), 90, 1e-3) << "aimed";
  }
  h.set("autozoom", 0);
  for (const char* x : {"10", "200"}) {
    h.send(std::string("set qav250 position ") + x + " 10 0");
    h.send("frames 1");
    for (const char* cam : {"CameraGround", "sbsgroundcam_left", "sbsgroundcam_right"})
      EXPECT_EQ(h.fov(cam), 40.0) << cam << " at " << x;
  }
}

TEST(GroundCamera, HeadTrackingTurnsAsFarAsTheDeviceAtAnyFrameRate) {
  struct Row {
    const char* rate;        // rad/s about the device's x, y, z
    const char* euler;       // the camera's start
    const char* frame_time;  // s; every row turns the device for half a second
    int frames;
    std::vector<double> after;
  };
  // Half a second at 1 rad/s is 28.6479 degrees: −x about its own x, −y about its own y, +z
  // about its own z.
  constexpr double kTurn = 28.6478898;
  const Row rows[] = {{"0 1 0", "0 0 0", "0.0166666667", 30, {0, 360 - kTurn, 0}},
                      {"0 1 0", "0 0 0", "0.05", 10, {0, 360 - kTurn, 0}},
                      {"1 0 0", "0 0 0", "0.0166666667", 30, {360 - kTurn, 0, 0}},
                      {"0 0 1", "0 0 0", "0.0166666667", 30, {0, 0, kTurn}},
                      {"1 0 0", "0 90 0", "0.0166666667", 30, {360 - kTurn, 90, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.rate) + " from " + r.euler + " at " + r.frame_time + " s");
    Hud h({"--frame-time", r.frame_time});
    h.set("gyro", 1);
    h.load();
    h.send(std::string("set CameraGround euler ") + r.euler);
    h.send(std::string("gyro ") + r.rate);
    h.set("gyro", 0);  // read once at set-up: no effect now
    h.send("frames " + std::to_string(r.frames));
    const Json e = h.send("get CameraGround")["euler"];
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(e[i].get<double>(), r.after[i], 1e-2) << i;
    EXPECT_EQ(h.fov("CameraGround"), 60.0) << "head-tracking never zooms";
  }
}

// ---- Host pause hook -------------------------------------------------------------------------

TEST(PauseHook, PausingTwiceStaysPausedAndResumeReadsTheVolumeAgain) {
  Hud h;
  ASSERT_EQ(h.send("call Windows8Handler PauseGame true")["ok"], true);
  ASSERT_EQ(h.send("call Windows8Handler PauseGame true")["ok"], true);
  Json s = h.state();
  EXPECT_EQ(s["time_scale"], 0.0);
  EXPECT_EQ(s["listener_volume"], 0.0);
  EXPECT_EQ(h.send("frames 10")["fixed_steps"], 0);
  h.set("soundvolume", 80);
  ASSERT_EQ(h.send("call Windows8Handler PauseGame false")["ok"], true);
  s = h.state();
  EXPECT_EQ(s["time_scale"], 1.0);
  EXPECT_NEAR(s["listener_volume"].get<double>(), 0.8, kTol);
  h.send("pref delete-all");
  h.send("call Windows8Handler PauseGame false");
  EXPECT_EQ(h.state()["listener_volume"], 0.5) << "the default volume";
  EXPECT_EQ(h.send("call Windows8Handler PauseGame maybe")["ok"], false);
}

}  // namespace
}  // namespace uptilt::test
