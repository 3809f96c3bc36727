#include "platform/input/sdl/finger_tracker.h"

namespace uptilt {

int FingerTracker::find(int64_t device_id) const {
  for (int i = 0; i < count_; ++i)
    if (fingers_[static_cast<size_t>(i)].device_id == device_id) return i;
  return -1;
}

int32_t FingerTracker::free_id() const {
  for (int32_t id = 0;; ++id) {
    bool taken = false;
    for (int i = 0; i < count_; ++i)
      taken |= fingers_[static_cast<size_t>(i)].touch.finger_id == id;
    if (!taken) return id;
  }
}

void FingerTracker::down(int64_t device_id, Vec2 pixels, int32_t fixed_id) {
  const int existing = find(device_id);
  if (existing >= 0) {
    // A repeated down is a move; a finger that lifted since the last report comes back.
    Finger& f = fingers_[static_cast<size_t>(existing)];
    f.end_next_frame = false;
    if (f.touch.phase != TouchPhase::began) f.touch.phase = TouchPhase::moved;
    f.touch.position = pixels;
    return;
  }
  if (count_ == kMaxFingers) return;
  Finger& f = fingers_[static_cast<size_t>(count_)];
  f = Finger{device_id, Touch{fixed_id >= 0 ? fixed_id : free_id(), pixels, TouchPhase::began},
             false};
  ++count_;
}

void FingerTracker::move(int64_t device_id, Vec2 pixels) {
  const int i = find(device_id);
  if (i < 0) return;
  Finger& f = fingers_[static_cast<size_t>(i)];
  f.touch.position = pixels;
  if (f.touch.phase == TouchPhase::stationary) f.touch.phase = TouchPhase::moved;
}

void FingerTracker::up(int64_t device_id, Vec2 pixels) {
  const int i = find(device_id);
  if (i < 0) return;
  Finger& f = fingers_[static_cast<size_t>(i)];
  f.touch.position = pixels;
  if (f.touch.phase == TouchPhase::began)
    f.end_next_frame = true;
  else
    f.touch.phase = TouchPhase::ended;
}

void FingerTracker::lift_all() {
  for (int i = 0; i < count_; ++i) {
    Finger& f = fingers_[static_cast<size_t>(i)];
    if (f.touch.phase == TouchPhase::began)
      f.end_next_frame = true;
    else
      f.touch.phase = TouchPhase::ended;
  }
}

void FingerTracker::report(Input& input) {
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Finger f = fingers_[static_cast<size_t>(i)];
    input.push_touch(f.touch);
    if (f.touch.phase == TouchPhase::ended) continue;
    f.touch.phase = f.end_next_frame ? TouchPhase::ended : TouchPhase::stationary;
    f.end_next_frame = false;
    fingers_[static_cast<size_t>(kept++)] = f;
  }
  count_ = kept;
}

}  // namespace uptilt
