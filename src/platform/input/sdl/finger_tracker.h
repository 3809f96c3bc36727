#pragma once
// Fingers between frames. Device events come one by one; a frame reports every finger on the
// surface once, with the phase it had since the previous frame: began, moved, stationary, or
// ended in its last report. A finger that goes down and up between two frames is reported as
// began in one frame and ended in the next, so no tap is lost.

#include <array>
#include <cstdint>

#include "platform/input/input.h"

namespace uptilt {

class FingerTracker {
 public:
  // Fingers followed at once; further ones are ignored until one lifts.
  static constexpr int kMaxFingers = 16;

  // `device_id` is the device's own id of the finger (any 64-bit value, unique while the
  // finger is down). The reported id is `fixed_id` when given, otherwise the lowest id from 0
  // up that no finger on the surface holds.
  void down(int64_t device_id, Vec2 pixels, int32_t fixed_id = -1);
  void move(int64_t device_id, Vec2 pixels);
  void up(int64_t device_id, Vec2 pixels);
  // Lifts every finger (focus lost): each is reported as ended.
  void lift_all();

  bool holds(int64_t device_id) const { return find(device_id) >= 0; }
  int count() const { return count_; }

  // Pushes this frame's report of every finger to `input` and moves on to the next frame.
  void report(Input& input);

 private:
  struct Finger {
    int64_t device_id = 0;
    Touch touch;
    bool end_next_frame = false;  // went down and up since the last report
  };
  int find(int64_t device_id) const;
  int32_t free_id() const;

  std::array<Finger, kMaxFingers> fingers_{};
  int count_ = 0;
};

}  // namespace uptilt
