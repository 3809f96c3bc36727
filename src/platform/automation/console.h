#pragma once
// The automation console: one command per line in, one JSON line out. Tests, benchmarks and
// scripts drive the game through it and read what a player would see. A bad command changes
// nothing and gets "ok": false with the reason; no input line can crash it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/scenes/json_fields.h"

namespace uptilt {

class CommandLine;

class Console {
 public:
  // Runs one whole frame of the program (input, engine, sound, drawing) of `seconds`.
  using FrameRunner = std::function<void(float seconds)>;
  // Saves the next drawn frame as PNG; null when there is no window.
  using Screenshot = std::function<bool(const std::string& path, std::string& error)>;

  Console(Engine& engine, FrameRunner run_frame, float frame_time);

  // The reply to one line, without the newline; empty for blank lines and comments.
  std::string execute(std::string_view line);

  float frame_time() const { return frame_time_; }
  void set_screenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }

 private:
  using Reply = Json;
  Reply dispatch(const CommandLine& c);

  Reply cmd_frames(const CommandLine& c);
  Reply cmd_steps(const CommandLine& c);
  Reply cmd_frame_time(const CommandLine& c);
  Reply cmd_load(const CommandLine& c);
  Reply cmd_scene(const CommandLine& c);
  Reply cmd_log(const CommandLine& c);
  Reply cmd_find(const CommandLine& c);
  Reply cmd_get(const CommandLine& c);
  Reply cmd_text(const CommandLine& c);
  Reply cmd_pixel(const CommandLine& c);
  Reply cmd_field(const CommandLine& c);
  Reply cmd_setfield(const CommandLine& c);
  Reply cmd_set(const CommandLine& c);
  Reply cmd_call(const CommandLine& c);
  Reply cmd_pref(const CommandLine& c);
  Reply cmd_screenshot(const CommandLine& c);
  Reply cmd_quit(const CommandLine& c);
  // Input and player interface: console_input.cpp.
  Reply cmd_axis(const CommandLine& c);
  Reply cmd_key(const CommandLine& c);
  Reply cmd_tap(const CommandLine& c);
  Reply cmd_pointer(const CommandLine& c);
  Reply cmd_button(const CommandLine& c);
  Reply cmd_touch(const CommandLine& c);
  Reply cmd_gyro(const CommandLine& c);
  Reply cmd_joystick(const CommandLine& c);
  Reply cmd_click(const CommandLine& c);
  Reply cmd_slider(const CommandLine& c);
  Reply cmd_type(const CommandLine& c);
  Reply cmd_endedit(const CommandLine& c);

  Scene& scene() const;
  GameObject* object_named(const std::string& name) const;

  Engine& engine_;
  FrameRunner run_frame_;
  float frame_time_;
  Screenshot screenshot_;
};

// The object named `name` (active or not), or, when none has that name, the object a path
// "Parent/Child/…" leads to: the first part names an object, the rest its children.
GameObject* find_object(const Scene& scene, std::string_view name);

// Thrown inside a command to answer "ok": false; caught in Console::execute.
struct CommandError {
  std::string message;
};

// The state of a component as the console shows it.
Json describe_component(Component& component);
Json describe_object(GameObject& object);

}  // namespace uptilt
