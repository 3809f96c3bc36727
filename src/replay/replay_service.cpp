#include "replay/replay_service.h"

#include <charconv>
#include <cmath>

#include "flight_screen/flight_screen.h"
#include "hud/GUImanager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "replay/ghost_button.h"
#include "replay/replay_report.h"
#include "replay/share_code.h"

namespace uptilt::replay {
namespace {

// The race's own numbers: the start signal is the 90th step of a race scene, and the finish
// text begins with "Time: ".
constexpr int64_t kStartSignalStep = 90;
constexpr std::string_view kFinishPrefix = "Time: ";
constexpr const char* kQuad = "qav250";
constexpr const char* kGhost = "Ghost";
constexpr const char* kFinishLabel = "Besttime";

std::string fixed2(float value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, r.ptr);
}

class SceneRecorder final : public SceneModule {
 public:
  SceneRecorder(ReplayService& service, Scene& scene) : service_(service), scene_(scene) {}
  void fixed_step(float) override { service_.scene_step(scene_); }
  void frame_update() override { service_.scene_frame(scene_); }

 private:
  ReplayService& service_;
  Scene& scene_;
};

LiveValues live_values(const PrefStore& prefs) {
  LiveValues v{};
  for (size_t k = 0; k < kLiveKeys.size(); ++k) v[k] = prefs.read(kLiveKeys[k], kAbsent);
  return v;
}

// A see-through quad: a flat body and four rotor discs, with no collider, so nothing can touch it.
void build_ghost(Scene& scene) {
  GameObject& root = scene.create(kGhost);
  const Vec4 colour{0.45f, 0.85f, 1.0f, 0.5f};
  auto part = [&](const char* name, Primitive shape, Vec3 position, Vec3 scale) {
    GameObject& p = scene.create(name, &root);
    p.set_local_position(position);
    p.set_local_scale(scale);
    auto renderer = std::make_unique<MeshRenderer>();
    renderer->primitive = shape;
    renderer->color = colour;
    scene.add_component(p, std::move(renderer));
  };
  part("Ghostbody", Primitive::box, {0, 0, 0}, {0.09f, 0.04f, 0.16f});
  for (int k = 0; k < 4; ++k) {
    const float x = (k & 1) ? 0.11f : -0.11f;
    const float z = (k & 2) ? 0.11f : -0.11f;
    part("Ghostrotor", Primitive::cylinder, {x, 0.03f, z}, {0.13f, 0.01f, 0.13f});
  }
}

}  // namespace

std::shared_ptr<ReplayService> ReplayService::install(Engine& engine,
                                                      std::filesystem::path data_folder) {
  auto service = std::make_shared<ReplayService>(engine, std::move(data_folder));
  std::weak_ptr<ReplayService> weak = service;
  engine.add_module_factory([weak](Scene& scene) {
    if (auto s = weak.lock()) {
      s->scene_created(scene);
      scene.add_module(std::make_unique<SceneRecorder>(*s, scene));
    }
  });
  // "call Replay save PATH": the current scene's recording so far, for --replay.
  engine.register_static_operation(
      "Replay", "save", [weak](Engine&, std::span<const std::string> args, std::string& error) {
        auto s = weak.lock();
        if (!s || args.size() != 1 || args[0].empty()) {
          error = "save needs one file path";
          return false;
        }
        return write_recording_file(args[0], s->current(), error);
      });
  // "call Replay code CODE": the course of a share code with its ghost.
  engine.register_static_operation(
      "Replay", "code", [weak](Engine&, std::span<const std::string> args, std::string& error) {
        auto s = weak.lock();
        Recording race;
        if (!s || args.size() != 1) {
          error = "code needs one share code";
          return false;
        }
        return decode_share_code(args[0], race, error) && s->load_code(race, error);
      });
  // "call Replay showcode": the current course's code into the log, to copy.
  engine.register_static_operation(
      "Replay", "showcode", [weak](Engine& e, std::span<const std::string>, std::string& error) {
        auto s = weak.lock();
        const std::string code = s ? s->current_course_code() : std::string();
        if (code.empty()) {
          error = "this course has no best race to share yet";
          return false;
        }
        e.log().info("share code: " + code);
        return true;
      });
  return service;
}

ReplayService::ReplayService(Engine& engine, std::filesystem::path data_folder)
    : engine_(engine), bests_(std::move(data_folder)) {
  bests_.set_warning_sink([this](const std::string& line) { engine_.log().warning(line); });
  engine_.input().set_observer(this);
  services()[&engine_] = this;
}

ReplayService::~ReplayService() {
  services().erase(&engine_);
  engine_.input().set_observer(nullptr);
  if (tape_ && engine_.input().backend() == tape_.get()) engine_.input().set_backend(nullptr);
}

void ReplayService::device_frame(const Input& input, float dt) {
  if (!recording_) return;
  InputTape::capture_frame_into(input, dt, scratch_);
  log_.append(scratch_, live_values(engine_.prefs()));
}

void ReplayService::scene_created(Scene& scene) {
  // Taken while the scene is being built, before any of its components runs: the state its
  // first frame starts from.
  current_ = Recording{};
  log_ = FrameLog{};
  ghost_ = nullptr;
  quad_ = nullptr;
  current_.scene = scene.build_index();
  current_.screen_width = engine_.display().width;
  current_.screen_height = engine_.display().height;
  current_.clock = engine_.time().state();
  current_.random = engine_.random().state();
  current_.canvas_alpha = flight_screen::canvasalpha;
  current_.prefs = engine_.prefs().entries();
  current_.input = InputTape::capture_state(engine_.input());
  recording_ = true;
  race_before_ = engine_.prefs().read("race", 0);
  race_from_start_ = race_before_ == 1;
  ghost_of_ = nullptr;
  ghost_looked_up_ = false;
  hud_added_ = false;
  if (replay_ && !replay_scene_) replay_scene_ = &scene;
}

void ReplayService::add_hud(Scene& scene) {
  if (hud_added_) return;
  hud_added_ = true;
  GameObject* canvas = scene.find_any("Canvas");
  if (canvas && canvas->get<GUImanager>() && scene.find_any(kQuad))
    add_ghost_button(scene, *canvas);
}

void ReplayService::scene_step(Scene& scene) {
  add_hud(scene);
  if (!quad_) quad_ = scene.find_any(kQuad);
  current_.steps.push_back(quad_ ? Pose{quad_->position(), quad_->rotation()} : Pose{});
  const auto step = static_cast<int64_t>(current_.steps.size());

  if (replay_ && &scene == replay_scene_ && diverged_at_ < 0) {
    const size_t k = current_.steps.size() - 1;
    if (k >= replay_->steps.size() || !(replay_->steps[k] == current_.steps[k]))
      diverged_at_ = step;
  }

  const int32_t race_now = engine_.prefs().read("race", 0);
  if (race_from_start_ && race_now != 1 && current_.race.go_step < 0) race_from_start_ = false;
  if (race_from_start_ && step == kStartSignalStep) {
    current_.race.go_step = step;
    go_clock_ = engine_.time().time();
  }
  if (race_before_ == 1 && race_now == 0 && current_.race.go_step >= 0 &&
      !current_.race.finished()) {
    const GameObject* timer = scene.find("Timer");
    const Text* text = timer ? timer->get<Text>() : nullptr;
    if (text && text->text.starts_with(kFinishPrefix)) {
      current_.race.finish_step = step;
      // The race clock as the race computes it: float readings of the game clock, one at the
      // start signal, one now.
      current_.race.seconds = engine_.time().time() - go_clock_;
      current_.race.laps = engine_.prefs().read("laps", 1);
      race_finished(scene);
    }
  }
  race_before_ = race_now;
}

void ReplayService::race_finished(Scene& scene) {
  if (replay_) return;  // a replay keeps the bests as they are
  std::string error;
  const BestStore::Offer offer = bests_.offer(current(), &error);
  if (!error.empty()) engine_.log().warning("the personal best could not be saved: " + error);
  show_finish_label(scene, finish_text(current_.race.seconds, offer.previous));
}

std::string ReplayService::finish_text(float seconds, std::optional<float> previous_best) {
  if (!previous_best) return "New best!";
  // Differences of the times as shown, so that the label agrees with the two texts.
  const float shown = std::round(seconds * 100) / 100;
  const float best = std::round(*previous_best * 100) / 100;
  if (seconds < *previous_best) return "New best! (-" + fixed2(best - shown) + "s)";
  return "+" + fixed2(shown - best) + "s (best " + fixed2(*previous_best) + "s)";
}

void ReplayService::show_finish_label(Scene& scene, const std::string& text) {
  GameObject* label = scene.find_any(kFinishLabel);
  if (!label) {
    GameObject* canvas = scene.find_any("Canvas");
    if (!canvas) return;
    // Under the race's "Timer", where the start lamps were.
    label = &scene.create(kFinishLabel, canvas);
    auto rect = std::make_unique<UiRect>();
    rect->anchor_min = rect->anchor_max = rect->pivot = {0.5f, 1};
    rect->offset = {0, -92};
    rect->size = {520, 44};
    scene.add_component(*label, std::move(rect));
    auto t = std::make_unique<Text>();
    t->font_size = 32;
    t->alignment = TextAlign::middle_center;
    t->color = {1, 1, 1, 1};
    scene.add_component(*label, std::move(t));
  }
  label->set_active(true);
  if (Text* t = label->get<Text>()) t->text = text;
}

void ReplayService::scene_frame(Scene& scene) {
  add_hud(scene);
  update_ghost(scene);
}

void ReplayService::update_ghost(Scene& scene) {
  const bool racing = race_from_start_ && engine_.prefs().read("race", 0) == 1;
  if (racing && !ghost_looked_up_) {
    ghost_looked_up_ = true;
    Recording probe;
    probe.scene = current_.scene;
    probe.prefs = current_.prefs;
    probe.race.laps = engine_.prefs().read("laps", 1);
    const Course course = course_of(probe);
    ghost_of_ = imported_ && course_of(*imported_) == course ? &*imported_ : bests_.best(course);
  }
  GameObject* ghost = ghost_;
  const auto k = static_cast<size_t>(scene.steps_in_scene());
  const bool show = racing && ghost_of_ && k >= 1 && k <= ghost_of_->steps.size() &&
                    engine_.prefs().read(kGhostKey, kGhostDefault) == 1;
  if (!show) {
    if (ghost) ghost->set_active(false);
    return;
  }
  if (!ghost) {
    build_ghost(scene);
    ghost = ghost_ = scene.find_any(kGhost);
  }
  // The best's pose after the same number of steps: both races give the start signal at the
  // same step, so this is the best at the same race time.
  const Pose& pose = ghost_of_->steps[k - 1];
  ghost->set_position(pose.position);
  ghost->set_rotation(pose.rotation);
  ghost->set_active(true);
}

bool ReplayService::start_replay(const Recording& recording, std::string& error) {
  replay_ = recording;
  replay_scene_ = nullptr;
  diverged_at_ = -1;
  PrefStore& prefs = engine_.prefs();
  prefs.delete_all();
  for (const auto& [key, value] : replay_->prefs) prefs.write(key, value);
  engine_.time().restore(replay_->clock);
  engine_.random().restore(replay_->random);
  flight_screen::canvasalpha = replay_->canvas_alpha;
  engine_.display().width = replay_->screen_width;
  engine_.display().height = replay_->screen_height;
  InputTape::restore_state(engine_.input(), replay_->input);
  tape_ = std::make_unique<TapeBackend>(&replay_->frames);
  engine_.input().set_backend(tape_.get());
  if (!engine_.load_now(replay_->scene, &error)) {
    replay_.reset();
    return false;
  }
  return true;
}

const Recording& ReplayService::current() const {
  if (current_.frames.size() != log_.size()) log_.read_into(current_);
  return current_;
}

bool ReplayService::load_code(const Recording& race, std::string& error) {
  if (!sandbox_builder_) {
    error = "share codes cannot be flown here";
    return false;
  }
  // The code's race flown in an engine of its own, so the running game is not touched: its
  // poses are the ghost, and its finish must be the one the code recorded.
  PrefStore prefs;
  Input input;
  Engine sandbox(prefs, input);
  install_physics(sandbox);
  sandbox.set_scene_builder(sandbox_builder_);
  const auto flyer = install(sandbox, {});
  const float alpha = flight_screen::canvasalpha;  // one for the program: the replay sets it
  const bool started = flyer->start_replay(race, error);
  if (started)
    while (flyer->replay_frame()) {
    }
  flight_screen::canvasalpha = alpha;
  if (!started) return false;
  if (!(flyer->current().race == race.race)) {
    error = "the code's race does not fly the same on this version of Uptilt";
    return false;
  }
  imported_ = race;
  imported_->steps = flyer->current().steps;
  const Course course = course_of(*imported_);
  if (course.scene == 12) engine_.prefs().write("random_seed", course.seed);
  engine_.prefs().write("laps", course.laps);
  // At the end of the frame: a HUD field may be asking from inside the running scene.
  engine_.request_load(course.scene);
  if (!engine_.scene()) {
    engine_.apply_pending_load();
    error = engine_.last_load_error();
    return engine_.scene() != nullptr;
  }
  return true;
}

ReplayService* ReplayService::of(const Engine& engine) {
  auto it = services().find(&engine);
  return it == services().end() ? nullptr : it->second;
}

std::map<const Engine*, ReplayService*>& ReplayService::services() {
  static std::map<const Engine*, ReplayService*> all;
  return all;
}

std::string ReplayService::current_course_code() {
  Recording probe;
  probe.scene = current_.scene;
  probe.prefs = current_.prefs;
  probe.race.laps = engine_.prefs().read("laps", 1);
  const Course course = course_of(probe);
  if (imported_ && course_of(*imported_) == course && !bests_.best(course))
    return encode_share_code(*imported_);
  const Recording* best = bests_.best(course);
  return best ? encode_share_code(*best) : std::string();
}

bool ReplayService::replay_frame() {
  if (!replay_ || !tape_ || tape_->finished() || engine_.scene() != replay_scene_) return false;
  const size_t i = tape_->position();
  PrefStore& prefs = engine_.prefs();
  if (i < replay_->live.size())
    for (size_t k = 0; k < kLiveKeys.size(); ++k)
      if (replay_->live[i][k] != kAbsent) prefs.write(kLiveKeys[k], replay_->live[i][k]);
  const float dt = replay_->frames[i].dt;
  engine_.input().begin_frame(dt);
  engine_.run_frame(dt);
  return true;
}

}  // namespace uptilt::replay
