#include "replay/replay_report.h"

#include <bit>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_disk.h"
#include "platform/ui/graphics.h"
#include "replay/replay_service.h"

namespace uptilt::replay {
namespace {

nlohmann::json vec(Vec3 v) {
  return {v.x, v.y, v.z};
}

}  // namespace

bool read_recording_file(const std::filesystem::path& path, Recording& out, std::string& error) {
  std::string text, why;
  switch (pref_disk::read_file(path, text, why)) {
    case pref_disk::ReadStatus::missing:
      error = path.string() + ": no such file";
      return false;
    case pref_disk::ReadStatus::failed:
      error = path.string() + ": " + why;
      return false;
    case pref_disk::ReadStatus::ok:
      break;
  }
  if (!decode_recording(text, out, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

bool write_recording_file(const std::filesystem::path& path, const Recording& r,
                          std::string& error) {
  return pref_disk::write_atomically(path, encode_recording(r), error);
}

uint64_t pose_hash(const std::vector<Pose>& steps) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    for (int k = 0; k < 4; ++k) {
      h ^= (bits >> (8 * k)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (const Pose& p : steps) {
    mix(p.position.x);
    mix(p.position.y);
    mix(p.position.z);
    mix(p.rotation.w);
    mix(p.rotation.x);
    mix(p.rotation.y);
    mix(p.rotation.z);
  }
  return h;
}

bool run_replay_to_end(Engine& engine, ReplayService& service, const Recording& r,
                       std::string& json) {
  nlohmann::json out;
  std::string error;
  if (!service.start_replay(r, error)) {
    out = {{"ok", false}, {"error", "the recording's scene cannot be loaded: " + error}};
    json = out.dump();
    return false;
  }
  int64_t frames = 0;
  while (service.replay_frame()) ++frames;
  // The replayed scene's own recording, taken as it ran: what it did, step by step.
  const Recording& ran = service.current();
  const bool same_length = ran.steps.size() == r.steps.size();
  out["ok"] = true;
  out["scene"] = r.scene;
  out["frames"] = frames;
  out["steps"] = ran.steps.size();
  out["recorded_steps"] = r.steps.size();
  out["matches_recording"] = service.diverged_at() < 0 && same_length;
  out["diverged_at_step"] = service.diverged_at();
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(pose_hash(ran.steps)));
  out["pose_hash"] = hash;
  if (Scene* scene = engine.scene()) {
    if (const GameObject* quad = scene->find_any("qav250")) {
      const Quat q = quad->rotation();
      nlohmann::json state = {{"position", vec(quad->position())},
                              {"rotation", {q.w, q.x, q.y, q.z}},
                              {"euler", vec(quad->euler())}};
      if (const Rigidbody* rb = quad->get<Rigidbody>()) {
        state["velocity"] = vec(rb->velocity());
        state["angular_velocity"] = vec(rb->angular_velocity());
      }
      out["quad"] = state;
    }
    const GameObject* timer = scene->find_any("Timer");
    const Text* text = timer ? timer->get<Text>() : nullptr;
    out["race"] = {{"started", ran.race.go_step >= 0},
                   {"finished", ran.race.finished()},
                   {"seconds", ran.race.seconds},
                   {"laps", ran.race.laps},
                   {"timer", text ? text->text : ""}};
  }
  json = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

}  // namespace uptilt::replay
