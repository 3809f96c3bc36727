#pragma once
// The engine: its services, the build list of scenes, and the frame loop with its fixed step.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/display.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace uptilt {

class Input;
class PrefStore;

class Engine {
 public:
  // Builds scene `index`, every object and component with its file values, without any
  // life-cycle call yet. Returns null with a one-line `error` when the scene cannot be built.
  using SceneBuilder =
      std::function<std::unique_ptr<Scene>(Engine&, int index, std::string& error)>;
  using ModuleFactory = std::function<void(Scene&)>;
  using StaticOperation =
      std::function<bool(Engine&, std::span<const std::string> args, std::string& error)>;

  Engine(PrefStore& prefs, Input& input);
  ~Engine();

  PrefStore& prefs() const { return *prefs_; }
  Input& input() const { return *input_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Display& display() { return display_; }
  // Master volume of every listener, 0 … 1 (applied by the audio backend).
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float v) { listener_volume_ = v; }

  // Scenes.
  void set_scene_builder(SceneBuilder builder) { builder_ = std::move(builder); }
  void add_module_factory(ModuleFactory factory) {
    module_factories_.push_back(std::move(factory));
  }
  // Called by scene builders: every registered module for a new scene.
  void add_modules(Scene& scene) const;
  Scene* scene() const { return scene_.get(); }
  // Loads at the end of the current frame. Outside a frame (a host or console call into a
  // component) it waits for apply_pending_load, so the caller's objects outlive its call.
  void request_load(int index) { pending_load_ = index; }
  void request_reload() { request_load(scene_ ? scene_->build_index() : 0); }
  // Builds the new scene; on success destroys the old one and starts the new; on failure the
  // old scene stays and `error` says why.
  bool load_now(int index, std::string* error = nullptr);
  // Carries out a load requested outside a frame; nothing when none is pending.
  void apply_pending_load();
  // The error of the last failed requested load, empty when none.
  const std::string& last_load_error() const { return last_load_error_; }

  // Runs one frame of `frame_seconds` of unscaled time.
  void run_frame(float frame_seconds);
  int64_t fixed_step_count() const { return fixed_step_count_; }

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Class-level operations a host or the console may call, e.g. a pause hook.
  void register_static_operation(std::string class_name, std::string operation, StaticOperation op);
  const StaticOperation* static_operation(std::string_view class_name,
                                          std::string_view operation) const;

 private:
  void end_frame();

  PrefStore* prefs_;
  Input* input_;
  Random random_;
  Log log_;
  Time time_;
  Display display_;
  float listener_volume_ = 1;
  SceneBuilder builder_;
  std::vector<ModuleFactory> module_factories_;
  std::unique_ptr<Scene> scene_;
  int pending_load_ = -1;
  std::string last_load_error_;
  bool in_frame_ = false;
  int64_t fixed_step_count_ = 0;
  bool quit_requested_ = false;
  std::map<std::pair<std::string, std::string>, StaticOperation, std::less<>> static_ops_;
};

}  // namespace uptilt
