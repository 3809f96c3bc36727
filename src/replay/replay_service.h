#pragma once
// The replay service: records every scene from its start (what the devices wrote per frame and
// the quad's pose per fixed step), notices a finished race, keeps personal bests, flies the
// best as a ghost, and plays a recording back in place of the devices.
//
// One per engine, installed before the first scene; it hooks in as the input's observer and
// as a per-scene module, so neither the engine nor the flight model knows of it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/input_tape.h"
#include "replay/best_store.h"
#include "replay/recording.h"

namespace uptilt {
class Engine;
class Scene;
class GameObject;
}  // namespace uptilt

namespace uptilt::replay {

// The store key of the HUD's ghost toggle: 1 shown (the default), 0 hidden. Hiding the ghost
// never stops the recording.
inline constexpr std::string_view kGhostKey = "ghost";
inline constexpr int32_t kGhostDefault = 1;

class ReplayService final : public InputObserver {
 public:
  // `data_folder` empty: personal bests in memory only.
  static std::shared_ptr<ReplayService> install(Engine& engine, std::filesystem::path data_folder);
  ReplayService(Engine& engine, std::filesystem::path data_folder);
  ~ReplayService() override;
  ReplayService(const ReplayService&) = delete;
  ReplayService& operator=(const ReplayService&) = delete;

  void device_frame(const Input& input, float dt) override;

  // The recording of the current scene so far.
  const Recording& current() const;
  BestStore& bests() { return bests_; }

  // ---- Playing back ----
  // Restores the recording's start state (store, clock, random generator, input, screen) and
  // loads its scene with the recording in place of the devices. False with `error` when the
  // scene cannot be loaded.
  bool start_replay(const Recording& recording, std::string& error);
  // One recorded frame; false when the recording has ended or its scene has gone (a reload at
  // the end of a crash). The store keys the flight reads are set as recorded.
  bool replay_frame();
  bool replaying() const { return replay_.has_value(); }
  const Recording& replayed() const { return *replay_; }
  // The first fixed step (1-based) whose pose differs from the recording's; −1 while all agree.
  int64_t diverged_at() const { return diverged_at_; }
  size_t replay_position() const { return tape_ ? tape_->position() : 0; }

  // The engine's service, or null.
  static ReplayService* of(const Engine& engine);

  // ---- Share codes ----
  // How share codes build the scenes they fly (the game's own scene builder).
  void set_sandbox_builder(std::function<std::unique_ptr<Scene>(Engine&, int, std::string&)> b) {
    sandbox_builder_ = std::move(b);
  }
  // Replays a decoded code's race in an engine of its own to fly its ghost (refused when it
  // does not finish as recorded on this build), then loads its course (scene, seed, laps) with
  // that ghost at the end of the frame. The player's flight settings stay as they were. False
  // with `error` and nothing changed.
  bool load_code(const Recording& race, std::string& error);
  // The share code of the best race of the current scene's course; empty when it has none.
  std::string current_course_code();

  // ---- Called by the per-scene module ----
  void scene_created(Scene& scene);
  void scene_step(Scene& scene);
  void scene_frame(Scene& scene);

  // The finish label's text for a race of `seconds` against the best it had to beat.
  static std::string finish_text(float seconds, std::optional<float> previous_best);

 private:
  void race_finished(Scene& scene);
  void show_finish_label(Scene& scene, const std::string& text);
  void update_ghost(Scene& scene);
  void add_hud(Scene& scene);

  Engine& engine_;
  BestStore bests_;
  mutable Recording current_;  // its frames filled from log_ when asked for
  FrameLog log_;
  InputFrame scratch_;
  GameObject* quad_ = nullptr;   // this scene's, found at its first step
  GameObject* ghost_ = nullptr;  // made when first shown
  bool recording_ = false;
  int32_t race_before_ = 0;  // the store's "race" after the previous step
  bool race_from_start_ = false;
  float go_clock_ = 0;  // the game clock at the start signal, s
  std::optional<Recording> replay_;
  std::unique_ptr<TapeBackend> tape_;
  Scene* replay_scene_ = nullptr;
  int64_t diverged_at_ = -1;
  size_t checked_steps_ = 0;
  const Recording* ghost_of_ = nullptr;  // the best the ghost flies, for this scene
  bool ghost_looked_up_ = false;
  bool hud_added_ = false;
  std::optional<Recording> imported_;
  std::function<std::unique_ptr<Scene>(Engine&, int, std::string&)> sandbox_builder_;
  static std::map<const Engine*, ReplayService*>&
  services();  // the ghost of a share code, for its course
};

}  // namespace uptilt::replay
