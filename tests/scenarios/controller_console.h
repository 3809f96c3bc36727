#pragma once
// The controller setup screens in the real executable, with a virtual controller held through
// the console: the axis-assignment screen (scene 1), the trim and scale screen (scene 3).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_process.h"

namespace uptilt::test {

inline std::string axis_name(int n) {
  return "joyaxis0" + std::to_string(n);
}

struct SetupScreen {
  explicit SetupScreen(int scene = 1, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--scene", std::to_string(scene)};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<GameProcess>(args);
    plug(true);
  }

  Json send(const std::string& line) { return game->send(line); }
  void plug(bool in) {
    ASSERT_EQ(send(std::string("joystick ") + (in ? "connected" : "disconnected"))["ok"], true);
  }
  void hold(int axis, double value) {
    ASSERT_EQ(send("axis " + axis_name(axis) + " " + std::to_string(value))["ok"], true);
  }
  void frames(int n) { ASSERT_EQ(send("frames " + std::to_string(n))["ok"], true); }
  // Moves an axis to `value` in steps small enough to count as motion, one frame each.
  void move(int axis, double from, double to, int steps = 4) {
    for (int i = 1; i <= steps; ++i) {
      hold(axis, from + (to - from) * i / steps);
      frames(1);
    }
  }
  Json click(const std::string& button) { return send("click " + button); }
  void press(const std::string& button) { ASSERT_EQ(click(button)["ok"], true) << button; }
  Json field(const std::string& f, const std::string& cls = "kontrollscript_buttons") {
    return send("field Canvas " + cls + " " + f)["value"];
  }
  Json pref(const std::string& key) { return send("pref get " + key)["value"]; }
  int scene_index() { return send("scene")["index"]; }
  Json label_color(int bar) {
    return send("get Button " + std::to_string(bar) + "/Text")["components"]["Text"]["color"];
  }
  std::string label(int bar) { return send("text Button " + std::to_string(bar))["text"]; }
  std::string picture() { return send("get Image")["components"]["Image"]["picture"]; }
  // The introduction press, then the 19 frames until the rest values are read again and the
  // frame after, from which motion counts.
  void begin() {
    press("Button_ok");
    frames(20);
  }
  // Assigns the sticks before `stick` by pressing the bars of spare axes 20, 19, …
  void assign_before(int stick) {
    for (int k = 0; k < stick; ++k) press("Button " + std::to_string(20 - k));
  }

  std::unique_ptr<GameProcess> game;
};

}  // namespace uptilt::test
