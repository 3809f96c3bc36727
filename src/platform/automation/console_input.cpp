// Console commands that act as the player's devices and hands.

#include "platform/automation/command_line.h"
#include "platform/automation/console.h"
#include "platform/automation/parse.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"

namespace uptilt {

namespace {

Json ok() {
  return Json{{"ok", true}};
}

Key key_named(const std::string& name) {
  if (auto k = key_from_name(name)) return *k;
  throw CommandError{"unknown key \"" + name + "\""};
}

}  // namespace

Console::Reply Console::cmd_axis(const CommandLine& c) {
  expect_args(c, 2, "axis NAME VALUE");
  const float v = parse_float(c[2], "VALUE");
  engine_.input().set_axis(c[1], v);
  return ok();
}

Console::Reply Console::cmd_key(const CommandLine& c) {
  expect_args(c, 2, "key NAME down|up");
  const Key k = key_named(c[1]);
  if (c[2] != "down" && c[2] != "up") throw CommandError{"usage: key NAME down|up"};
  engine_.input().set_key(k, c[2] == "down");
  return ok();
}

Console::Reply Console::cmd_tap(const CommandLine& c) {
  expect_args(c, 1, "tap NAME");
  engine_.input().tap(key_named(c[1]));
  return ok();
}

Console::Reply Console::cmd_pointer(const CommandLine& c) {
  expect_args(c, 2, "pointer X Y");
  engine_.input().set_pointer({parse_float(c[1], "X"), parse_float(c[2], "Y")});
  return ok();
}

Console::Reply Console::cmd_button(const CommandLine& c) {
  expect_args(c, 1, "button down|up");
  if (c[1] != "down" && c[1] != "up") throw CommandError{"usage: button down|up"};
  engine_.input().set_pointer_button(c[1] == "down");
  return ok();
}

Console::Reply Console::cmd_touch(const CommandLine& c) {
  expect_args(c, 4, "touch ID X Y began|moved|stationary|ended");
  Touch t;
  t.finger_id = static_cast<int32_t>(parse_int(c[1], "ID"));
  t.position = {parse_float(c[2], "X"), parse_float(c[3], "Y")};
  static const std::pair<const char*, TouchPhase> kPhases[] = {
      {"began", TouchPhase::began},
      {"moved", TouchPhase::moved},
      {"stationary", TouchPhase::stationary},
      {"ended", TouchPhase::ended}};
  bool known = false;
  for (const auto& [name, phase] : kPhases)
    if (c[4] == name) {
      t.phase = phase;
      known = true;
    }
  if (!known) throw CommandError{"touch phase must be began, moved, stationary or ended"};
  engine_.input().push_touch(t);
  return ok();
}

Console::Reply Console::cmd_gyro(const CommandLine& c) {
  expect_args(c, 3, "gyro X Y Z");
  engine_.input().set_gyro(
      {parse_float(c[1], "X"), parse_float(c[2], "Y"), parse_float(c[3], "Z")});
  return ok();
}

Console::Reply Console::cmd_joystick(const CommandLine& c) {
  expect_args(c, 1, "joystick connected|disconnected");
  if (c[1] != "connected" && c[1] != "disconnected")
    throw CommandError{"usage: joystick connected|disconnected"};
  engine_.input().set_joystick_connected(c[1] == "connected");
  return ok();
}

// ---- The player's hands on the interface. ----

namespace {

template <class Widget>
Widget& widget_named(Scene& scene, const std::string& name, const char* kind) {
  GameObject* o = find_object(scene, name);
  if (!o) throw CommandError{"no object named \"" + name + "\""};
  Widget* w = o->get<Widget>();
  if (!w) throw CommandError{"\"" + name + "\" is not " + kind};
  if (!w->active_and_enabled()) throw CommandError{"\"" + name + "\" is not active"};
  return *w;
}

// NAME REST: the shortest run of words that names an object holding the widget.
template <class Widget>
std::pair<Widget*, size_t> widget_before_rest(Scene& scene, const CommandLine& c, size_t min_rest) {
  for (size_t k = 2; k + min_rest <= c.size(); ++k)
    if (GameObject* o = find_object(scene, c.span(1, k)))
      if (Widget* w = o->get<Widget>()) return {w, k};
  return {nullptr, 0};
}

}  // namespace

Console::Reply Console::cmd_click(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: click NAME"};
  Button& b = widget_named<Button>(scene(), c.rest(1), "a button");
  std::string error;
  if (!b.click(error)) throw CommandError{error};
  return ok();
}

Console::Reply Console::cmd_slider(const CommandLine& c) {
  if (c.size() < 3) throw CommandError{"usage: slider NAME VALUE"};
  const std::string name = c.span(1, c.size() - 1);
  Slider& s = widget_named<Slider>(scene(), name, "a slider");
  const float v = parse_float(c[c.size() - 1], "VALUE");
  std::string error;
  if (!s.set_value_as_player(v, error)) throw CommandError{error};
  return Json{{"ok", true}, {"value", json_float(s.value())}};
}

Console::Reply Console::cmd_type(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: type NAME TEXT"};
  auto [field, k] = widget_before_rest<InputField>(scene(), c, 0);
  if (!field) throw CommandError{"no input field named at the start of \"" + c.rest(1) + "\""};
  if (!field->active_and_enabled())
    throw CommandError{"\"" + field->object().name() + "\" is not active"};
  std::string error;
  if (!field->set_text_as_player(c.after(k), error)) throw CommandError{error};
  return Json{{"ok", true}, {"text", field->text()}};
}

Console::Reply Console::cmd_endedit(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: endedit NAME"};
  InputField& f = widget_named<InputField>(scene(), c.rest(1), "an input field");
  std::string error;
  if (!f.end_edit_as_player(error)) throw CommandError{error};
  return Json{{"ok", true}, {"text", f.text()}};
}

}  // namespace uptilt
