#include "platform/audio/synth/clips.h"

#include <array>

namespace uptilt::synth {
namespace {

constexpr std::array<std::string_view, 9> kNames = {
    "motor_a", "motor_b", "crash", "airflow", "beep", "start", "false_start", "gate", "finish"};

}  // namespace

std::span<const std::string_view> clip_names() {
  return kNames;
}

Clip make_clip(std::string_view name) {
  Clip clip{std::string(name), {}, false};
  if (name == "motor_a") {
    clip.samples = motor(kMotorA);
    clip.loops = true;
  } else if (name == "motor_b") {
    clip.samples = motor(kMotorB);
    clip.loops = true;
  } else if (name == "airflow") {
    clip.samples = airflow(31);
    clip.loops = true;
  } else if (name == "crash") {
    clip.samples = crash(47);
  } else if (name == "beep") {
    clip.samples = beep();
  } else if (name == "start") {
    clip.samples = start_tone();
  } else if (name == "false_start") {
    clip.samples = false_start();
  } else if (name == "gate") {
    clip.samples = gate_chime();
  } else if (name == "finish") {
    clip.samples = finish_jingle();
  }
  return clip;
}

std::vector<Clip> make_all_clips() {
  std::vector<Clip> clips;
  clips.reserve(kNames.size());
  for (std::string_view name : kNames) clips.push_back(make_clip(name));
  return clips;
}

const std::vector<Clip>& all_clips() {
  static const std::vector<Clip> clips = make_all_clips();
  return clips;
}

}  // namespace uptilt::synth
