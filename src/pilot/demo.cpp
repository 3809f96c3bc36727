#include "pilot/demo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphics.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

// Controller axes of the virtual controller, in the order yaw, throttle, roll, pitch (the
// order of the flight model's sticks).
constexpr int32_t kFirstAxis = 17;
constexpr int32_t kMaxGates = 38;
constexpr float kRepeatAfter = 4;  // s of hovering after the finish before the next race
constexpr const char* kClass = "DemoPilot";
constexpr int kMenuScene = 0;

std::string axis_of(size_t stick) {
  return keys::joyaxis_name(kFirstAxis + static_cast<int32_t>(stick));
}

// The demo's own stick mapping and flight mode; every flight setting stays as stored.
void write_demo_keys(PrefStore& prefs, const DemoSettings& s) {
  prefs.write(keys::keyboardinput, 0);
  prefs.write(keys::stabilizer, keys::stabilizer_self_leveling);
  prefs.write(keys::throttlezero, 1);
  prefs.write(keys::deadzone, 0);
  for (size_t n = 0; n < keys::sticks.size(); ++n) {
    const std::string_view stick = keys::sticks[n].name;
    prefs.write(stick, kFirstAxis + static_cast<int32_t>(n));
    prefs.write(keys::invertera_key(stick), 0);
    prefs.write(keys::multiplicera_key(stick), 100);
    prefs.write(keys::trim_key(stick), 0);
  }
  prefs.write(keys::laps, s.laps);
  if (s.seed) prefs.write(keys::random_seed, *s.seed);
  // As the HUD's race button: a timed race in FPV view, begun by the load.
  prefs.write(keys::race, keys::race_running);
  prefs.write(keys::aktivkamera, 1);
}

std::string timer_text(const Scene& scene) {
  const GameObject* timer = scene.find("Timer");
  const Text* text = timer ? timer->get<Text>() : nullptr;
  return text ? text->text : std::string();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool ray_blocked(const PhysicsWorld& world, const Rigidbody* body, Vec3 start, Vec3 end) {
  const Vec3 d = end - start;
  const float len = glm::length(d);
  RaycastHit hit;
  return len > 1e-3f && world.raycast(start, d / len, len, hit, body);
}

// Rays at rising heights along the way, nine abreast (the quad is half a metre wide, a post is
// 0.2 m): level at the height tried, slanted from the quad's own height to it, and straight
// down from the quad when the height tried is lower. When the height asked is not clear, the
// same rows at the quad's own height tell how far off the obstacle is, and turned rows whether
// a way beside it is clear.
pilot::Clearance clearance(const PhysicsWorld& world, const Rigidbody* body, Vec3 from, Vec3 dir,
                           float length, float height) {
  constexpr float kStep = 1.5f;  // m between the heights tried
  constexpr int kHeights = 10;
  // m beside the way: the quad's half width plus a post's leaves 0.36 m, so 0.15 m apart.
  constexpr float kAbreast[] = {0, -0.15f, 0.15f, -0.3f, 0.3f, -0.45f, 0.45f, -0.6f, 0.6f};
  const Vec3 side{dir.z, 0, -dir.x};
  auto abreast_blocked_along = [&](Vec3 way, float start_y, float h, float spread) {
    const Vec3 across{way.z, 0, -way.x};
    for (float offset : kAbreast) {
      const float o = offset * spread;
      const Vec3 start{from.x + across.x * o, start_y, from.z + across.z * o};
      if (ray_blocked(world, body, start, {start.x + way.x * length, h, start.z + way.z * length}))
        return true;
    }
    return false;
  };
  auto abreast_blocked = [&](float start_y, float h) {
    return abreast_blocked_along(dir, start_y, h, 1);
  };
  // The smallest turn to either side whose way is clear, twice as wide as the quad needs, at the
  // quad's height and at the one asked; turned a little further, for the quad's momentum.
  auto detour = [&] {
    const auto turned = [&](float degrees) {
      const float a = degrees * 0.0174532925f;
      return Vec3{dir.x * std::cos(a) - dir.z * std::sin(a), 0,
                  dir.x * std::sin(a) + dir.z * std::cos(a)};
    };
    for (float degrees : {10.0f, 20.0f, 30.0f, 40.0f}) {
      for (float sign : {1.0f, -1.0f}) {
        const Vec3 way = turned(sign * degrees);
        if (!abreast_blocked_along(way, from.y, from.y, 2) &&
            !abreast_blocked_along(way, height, height, 2))
          return turned(sign * (degrees + 10));
      }
    }
    return Vec3{0};
  };
  // Going down to h: nothing right below the quad either (a bar it is passing over).
  auto below_blocked = [&](float h) {
    if (from.y <= h) return false;
    for (Vec3 o : {Vec3{0}, side * 0.3f, side * -0.3f, dir * 0.3f, dir * -0.3f})
      if (ray_blocked(world, body, from + o, {from.x + o.x, h - 0.4f, from.z + o.z})) return true;
    return false;
  };
  auto nearest_ahead = [&] {
    float nearest = std::numeric_limits<float>::infinity();
    for (float offset : kAbreast) {
      const Vec3 start{from.x + side.x * offset, from.y, from.z + side.z * offset};
      RaycastHit hit;
      if (world.raycast(start, dir, length, hit, body)) nearest = std::min(nearest, hit.distance);
    }
    return nearest;
  };
  for (int k = 0; k < kHeights; ++k) {
    const float h = height + kStep * static_cast<float>(k);
    if (below_blocked(h) || abreast_blocked(h, h)) continue;
    // Level at h is clear and so is the drop to it; the slanted way is the one flown, but at
    // the height asked for a drop first will do (the pilot slows down for it).
    if (k == 0) return {h};
    if (!abreast_blocked(std::max(from.y, h), h)) return {h + 1.0f, nearest_ahead(), detour()};
  }
  return {height + kStep * kHeights, nearest_ahead(), detour()};
}

class PilotModule final : public SceneModule {
 public:
  PilotModule(Scene& scene, DemoPilot& demo) : scene_(scene), demo_(demo) {}
  void frame_update() override { demo_.frame(scene_); }

 private:
  Scene& scene_;
  DemoPilot& demo_;
};

bool parse_int(const std::string& text, int32_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string demo_json(const DemoResult& r) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(r.time));
  std::string out = std::string("{\"finished\":") + (r.finished ? "true" : "false") +
                    ",\"time\":" + (r.finished ? time : "null") +
                    ",\"gates\":" + std::to_string(r.gates) +
                    ",\"crashes\":" + std::to_string(r.crashes);
  if (!r.finished && !r.reason.empty()) out += ",\"reason\":\"" + r.reason + "\"";
  if (!r.error.empty()) {
    out += ",\"error\":\"";
    for (char c : r.error) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

// What the pilot found in the scene it flies: the quad and the gates in race order.
struct DemoPilot::SceneView {
  const Scene* scene = nullptr;
  GameObject* quad = nullptr;
  std::vector<GameObject*> gates;
  int32_t shown = 0;        // number of the gate shown last frame, 0 none
  bool crash_seen = false;  // the crash of this scene is counted
  bool began = false;
};

DemoPilot::DemoPilot(Engine& engine) : engine_(engine) {
  engine.add_module_factory([this](Scene& scene) {
    // Only while a run is on: the menu and the other screens get nothing.
    if (running_) scene.add_module(std::make_unique<PilotModule>(scene, *this));
  });
  engine.register_static_operation(
      kClass, "start", [this](Engine&, std::span<const std::string> args, std::string& error) {
        DemoSettings s;
        int32_t v = 0;
        if (args.empty() || !parse_int(args[0], v) || v < 0) {
          error = "start needs SCENE [SEED] [LAPS] [repeat|attract]";
          return false;
        }
        s.scene = v;
        if (args.size() > 1) {
          if (!parse_int(args[1], v)) {
            error = "the seed must be a whole number";
            return false;
          }
          s.seed = v;
        }
        if (args.size() > 2) {
          if (!parse_int(args[2], v) || v < 1) {
            error = "the laps must be 1 or more";
            return false;
          }
          s.laps = v;
        }
        s.attract = args.size() > 3 && args[3] == "attract";
        s.repeat = s.attract || (args.size() > 3 && args[3] == "repeat");
        start(s);
        return true;
      });
  engine.register_static_operation(kClass, "stop",
                                   [this](Engine&, std::span<const std::string>, std::string&) {
                                     stop();
                                     return true;
                                   });
}

DemoPilot::~DemoPilot() = default;

int DemoPilot::begin(const DemoSettings& settings) {
  if (running_) stop();
  settings_ = settings;
  result_ = {};
  done_ = false;
  false_starts_ = 0;
  view_.reset();
  run_time_ = attempt_started_ = 0;
  finished_at_ = -1;
  activity_ = {};
  saved_prefs_ = engine_.prefs().entries();
  saved_joystick_ = engine_.input().joystick_connected();
  write_demo_keys(engine_.prefs(), settings);
  running_ = true;
  return settings.scene;
}

void DemoPilot::start(const DemoSettings& settings) {
  engine_.request_load(begin(settings));
}

void DemoPilot::stop() {
  if (!running_) return;
  running_ = false;
  Input& in = engine_.input();
  for (size_t n = 0; n < keys::sticks.size(); ++n) in.release_axis(axis_of(n));
  in.set_joystick_connected(saved_joystick_);
  PrefStore& prefs = engine_.prefs();
  prefs.delete_all();
  for (const auto& [key, value] : saved_prefs_) prefs.write(key, value);
  view_.reset();
}

void DemoPilot::write_axes(const pilot::Sticks& sticks) {
  const pilot::RawAxes raw = pilot::raw_axes(sticks);
  Input& in = engine_.input();
  in.set_joystick_connected(true);
  const float values[4] = {raw.yaw, raw.throttle, raw.roll, raw.pitch};
  for (size_t n = 0; n < 4; ++n) in.set_axis(axis_of(n), values[n]);
}

void DemoPilot::count_crash() {
  ++result_.crashes;
  if (result_.crashes > kMaxCrashes) give_up("crashes");
}

void DemoPilot::give_up(const char* reason) {
  if (result_.reason.empty()) result_.reason = reason;
  done_ = true;
}

void DemoPilot::restart_race() {
  restarting_ = true;
  engine_.prefs().write(keys::race, keys::race_running);
  engine_.prefs().write(keys::aktivkamera, 1);
  engine_.request_reload();
}

void DemoPilot::watch_race(Scene& scene, SceneView& view) {
  const std::string timer = timer_text(scene);
  int32_t shown = 0;
  for (size_t k = 0; k < view.gates.size(); ++k)
    if (view.gates[k]->active_in_hierarchy()) shown = static_cast<int32_t>(k) + 1;

  if (shown != view.shown) {
    if (view.shown > 0) ++result_.gates;  // the gate shown before has been passed
    view.shown = shown;
  }
  const int32_t race = engine_.prefs().read(keys::race, keys::default_race);
  if (finished_at_ < 0 && race == keys::race_none && starts_with(timer, "Time: ")) {
    result_.finished = true;
    result_.time = std::strtof(timer.c_str() + 6, nullptr);
    finished_at_ = run_time_;
    if (!settings_.repeat) done_ = true;
  }
  if (!view.crash_seen && starts_with(timer, "Crashed (")) {
    view.crash_seen = true;
    count_crash();
  }
  // A false start or an abort leaves the race off without a finish: race again, a few times.
  if (finished_at_ < 0 && race == keys::race_none && !starts_with(timer, "Time: ") && view.began &&
      !restarting_) {
    if (++false_starts_ > kMaxCrashes) {
      give_up("false start");
      return;
    }
    restart_race();
  }
  view.began = true;
}

bool DemoPilot::leave_attract() {
  if (!settings_.attract) return false;
  // Read every frame, so that the first touch after a quiet spell is a change.
  const bool touched = activity_.seen(engine_.input());
  if (!touched && !done_) return false;
  stop();
  engine_.request_load(kMenuScene);
  return true;
}

void DemoPilot::frame(Scene& scene) {
  if (!running_ || leave_attract()) return;
  run_time_ += engine_.time().unscaled_delta_time();
  if (!view_ || view_->scene != &scene) {
    // A reload in the middle of a race that the pilot did not ask for is a crash, also one
    // that came too early for the "Timer" to say so (a crash in the start sequence).
    if (view_ && view_->began && finished_at_ < 0 && !view_->crash_seen && !restarting_)
      count_crash();
    restarting_ = false;
    view_ = std::make_unique<SceneView>();
    view_->scene = &scene;
    view_->quad = scene.find("qav250");
    for (int32_t k = 1; k <= kMaxGates; ++k) {
      GameObject* g = scene.find_any("Gate " + std::to_string(k));
      if (!g) break;
      view_->gates.push_back(g);
    }
    attempt_started_ = run_time_;
    if (!view_->quad || view_->gates.empty()) {
      result_.error = "scene " + std::to_string(scene.build_index()) +
                      (view_->quad ? " has no race gates" : " has no quad");
      give_up("cannot race");
    }
    if (finished_at_ < 0) result_.gates = 0;  // a new attempt
  }
  SceneView& view = *view_;
  if (done_ && !result_.error.empty()) return;
  watch_race(scene, view);

  // The whole race, with room for slow courses; past it the run gives up.
  const float limit = 40 + 12 * static_cast<float>(view.gates.size() * settings_.laps);
  if (finished_at_ < 0 &&
      (run_time_ - attempt_started_ > limit || run_time_ > limit * (kMaxCrashes + 1))) {
    give_up("too long");
  }

  const Rigidbody* body = view.quad->get<Rigidbody>();
  pilot::QuadState q;
  q.position = view.quad->position();
  q.velocity = body ? body->velocity() : Vec3{0};
  q.heading = view.quad->euler().y;
  if (const PhysicsWorld* world = scene.module<PhysicsWorld>()) {
    RaycastHit hit;
    if (world->raycast(q.position, Vec3{0, -1, 0}, 500, hit, body)) q.ground = hit.point.y;
    q.ground = std::max(q.ground, q.position.y - 500);
  }
  pilot::QuadModel m;
  const PrefStore& prefs = engine_.prefs();
  if (body) {
    m.mass = body->mass();
    m.drag = body->drag();
  }
  if (const PhysicsWorld* world = scene.module<PhysicsWorld>()) m.gravity = -world->gravity().y;
  m.full_thrust = keys::unscale(prefs.read(keys::throttlerate, keys::default_throttlerate)) *
                  engine_.time().fixed_delta_time() * 60;
  m.max_angle = static_cast<float>(
      prefs.read(keys::selflevelingmaxangle, keys::default_selflevelingmaxangle));

  pilot::Sticks sticks;  // the throttle at zero: waiting for the start signal
  if (finished_at_ >= 0) {
    if (run_time_ - finished_at_ < 0.05f) hover_point_ = q.position + Vec3{0, 1, 0};
    sticks = pilot::hover(q, m, hover_point_, tuning_);
    if (settings_.repeat && run_time_ - finished_at_ > kRepeatAfter) {
      finished_at_ = -1;
      result_ = {};
      restart_race();
    }
  } else if (view.shown > 0) {
    const GameObject* g = view.gates[static_cast<size_t>(view.shown - 1)];
    pilot::GateFrame gate;
    const Quat r = g->rotation();
    gate.forward = r * Vec3{0, 0, 1};
    gate.right = r * Vec3{1, 0, 0};
    gate.up = r * Vec3{0, 1, 0};
    gate.centre = g->position();
    if (const BoxCollider* box = g->get<BoxCollider>()) {
      gate.centre = g->transform_point(box->center);
      const Vec3 size = box->scaled_size();
      gate.half_width = size.x * 0.5f;
      gate.half_height = size.y * 0.5f;
    }
    const PhysicsWorld* world = scene.module<PhysicsWorld>();
    auto clear = [world, body](Vec3 from, Vec3 dir, float length, float height) {
      return world ? clearance(*world, body, from, dir, length, height) : pilot::Clearance{height};
    };
    sticks = pilot::fly(q, m, gate, tuning_, clear);
  }
  write_axes(sticks);
}

namespace {

bool call(Engine& engine, const char* operation, const std::vector<std::string>& args,
          std::string& error) {
  const Engine::StaticOperation* op = engine.static_operation(kClass, operation);
  if (!op) {
    error = "this engine has no demo pilot";
    return false;
  }
  return (*op)(engine, args, error);
}

}  // namespace

bool start_demo(Engine& engine, const DemoSettings& s, std::string& error) {
  std::vector<std::string> args{std::to_string(s.scene),
                                s.seed ? std::to_string(*s.seed) : std::string(),
                                std::to_string(s.laps),
                                s.attract  ? "attract"
                                : s.repeat ? "repeat"
                                           : "once"};
  if (!s.seed) {
    // Without a seed the stored one stays: pass what is stored.
    args[1] = std::to_string(engine.prefs().read(keys::random_seed, keys::default_random_seed));
  }
  return call(engine, "start", args, error);
}

bool stop_demo(Engine& engine, std::string& error) {
  return call(engine, "stop", {}, error);
}

}  // namespace uptilt
