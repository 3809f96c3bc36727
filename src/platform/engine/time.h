#pragma once
// Engine time. The game clock advances by the frame time × time scale; fixed steps run on it.
// Inside a fixed step, time() is the time of that step and delta_time() the step length.

#include <cstdint>

namespace uptilt {

class Time {
 public:
  // Game clock in seconds.
  float time() const { return static_cast<float>(in_fixed_step_ ? fixed_time_ : time_); }
  // Seconds of game time since the last frame, or the fixed step inside one.
  float delta_time() const { return in_fixed_step_ ? fixed_delta_ : delta_; }
  float unscaled_delta_time() const { return unscaled_delta_; }
  float fixed_delta_time() const { return fixed_delta_; }
  void set_fixed_delta_time(float seconds) { fixed_delta_ = seconds > 1e-4f ? seconds : 1e-4f; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale > 0 ? scale : 0; }
  int64_t frame_count() const { return frame_count_; }
  bool in_fixed_step() const { return in_fixed_step_; }

  // The whole clock, so that a replay can start from the moment a recording started: the race
  // clock subtracts float readings of it, whose rounding depends on how far it has run.
  struct State {
    double time = 0;
    double fixed_time = 0;
    float delta = 0;
    float unscaled_delta = 0;
    float fixed_delta = 0.02f;
    float time_scale = 1;
    int64_t frame_count = 0;
    bool operator==(const State&) const = default;
  };
  State state() const {
    return {time_, fixed_time_, delta_, unscaled_delta_, fixed_delta_, time_scale_, frame_count_};
  }
  void restore(const State& s) {
    time_ = s.time;
    fixed_time_ = s.fixed_time;
    delta_ = s.delta;
    unscaled_delta_ = s.unscaled_delta;
    fixed_delta_ = s.fixed_delta;
    time_scale_ = s.time_scale;
    frame_count_ = s.frame_count;
  }

  // Longest frame the clock accepts, seconds: a stall does not become a burst of steps.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

 private:
  friend class Engine;
  double time_ = 0;
  double fixed_time_ = 0;
  float delta_ = 0;
  float unscaled_delta_ = 0;
  float fixed_delta_ = 0.02f;
  float time_scale_ = 1;
  int64_t frame_count_ = 0;
  bool in_fixed_step_ = false;
};

}  // namespace uptilt
