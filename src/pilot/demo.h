#pragma once
// The demo run: the built-in pilot races a course through the same flight step as a player.
//
// It holds the virtual controller: four controller axes ("joyaxis017" … "joyaxis020", above
// the axes of ordinary controllers, so a plugged-in one does not fight it) with a stick mapping
// of its own written to the preference store for the run, and it starts the timed race as the
// HUD's race button does ("race" ← 1, "aktivkamera" ← 1, load). Every frame, after the
// components' updates, it reads the quad and the gate shown and sets the axes that the next
// frame's flight steps read. It never moves the quad itself.
//
// Hooking it up: construct one DemoPilot per Engine (main does), then start a run from
// anywhere with start_demo(engine, settings), for example the main menu's attract mode, and
// end it with stop_demo(engine), which also puts the preference store back as it was. The
// console reaches the same through `call DemoPilot start SCENE [SEED] [LAPS] [repeat|attract]` and
// `call DemoPilot stop`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pilot/input_activity.h"
#include "pilot/pilot.h"

namespace uptilt {

class Engine;
class Scene;

struct DemoSettings {
  int scene = 12;               // build index of a flight scene with gates
  std::optional<int32_t> seed;  // "random_seed" for the generated course; none: as stored
  int32_t laps = 1;
  bool repeat = false;  // after the finish, a new race a few seconds later (window)
  // The menu's attract mode: races on repeat until the player touches anything, then ends the
  // run and loads the main menu; a run that gives up goes back to the menu too.
  bool attract = false;
};

struct DemoResult {
  bool finished = false;
  float time = 0;       // s, the race time the "Timer" showed at the finish
  int32_t gates = 0;    // gates passed in the last race attempt (laps × gates when finished)
  int32_t crashes = 0;  // crashes on the way; each one starts the race over
  std::string reason;   // why it did not finish: "crashes", "false start", "too long", …
  std::string error;    // why the run could not race at all, empty otherwise
};

// One line of JSON: {"finished":true,"time":41.52,"gates":16,"crashes":0}; without a finish
// "time" is null and "reason" says why, and "error" when the course cannot be raced at all.
std::string demo_json(const DemoResult& result);

class DemoPilot {
 public:
  // Registers the per-scene module and the console operations with `engine`, which must
  // outlive this object's use and never build a scene after it is gone.
  explicit DemoPilot(Engine& engine);
  ~DemoPilot();
  DemoPilot(const DemoPilot&) = delete;
  DemoPilot& operator=(const DemoPilot&) = delete;

  // Writes the demo's keys (after keeping a copy of the store) and returns the scene to load;
  // the caller loads it. start() = begin() + a requested load.
  int begin(const DemoSettings& settings);
  void start(const DemoSettings& settings);
  // Ends the run: releases the axes and puts the store back as it was before begin().
  void stop();

  bool running() const { return running_; }
  // The race finished, the run gave up (too many crashes, too long) or could not race.
  bool done() const { return done_; }
  const DemoResult& result() const { return result_; }

  // Called by the module of every scene after its frame's updates.
  void frame(Scene& scene);

  static constexpr int32_t kMaxCrashes = 3;

 private:
  struct SceneView;
  void watch_race(Scene& scene, SceneView& view);
  void write_axes(const pilot::Sticks& sticks);
  void restart_race();
  void count_crash();
  void give_up(const char* reason);
  // The attract mode's way out; true when the run ended.
  bool leave_attract();

  Engine& engine_;
  DemoSettings settings_;
  pilot::PilotTuning tuning_;
  bool running_ = false;
  bool done_ = false;
  bool restarting_ = false;
  int32_t false_starts_ = 0;  // the pilot asked for the reload under way
  DemoResult result_;
  std::vector<std::pair<std::string, int32_t>> saved_prefs_;
  bool saved_joystick_ = false;
  // The scene being flown and what the pilot found in it.
  const Scene* scene_ = nullptr;
  std::unique_ptr<SceneView> view_;
  float attempt_started_ = 0;  // unscaled seconds of the run when the attempt began
  float run_time_ = 0;         // unscaled seconds since begin()
  float finished_at_ = -1;     // run time of the finish, −1 before it
  Vec3 hover_point_{0};
  InputActivity activity_;
};

// Starts or stops the demo of `engine`'s DemoPilot (false with `error` when there is none).
bool start_demo(Engine& engine, const DemoSettings& settings, std::string& error);
bool stop_demo(Engine& engine, std::string& error);

}  // namespace uptilt
