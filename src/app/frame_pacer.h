#pragma once
// Holds the window loop to a frame rate. Sleeping alone overshoots by the scheduler's slack,
// so the pacer sleeps until shortly before the deadline and spins the rest (at most
// kSpinMargin of a core per frame).

#include <chrono>

namespace uptilt {

struct Display;

// Frames per second the loop holds to; 0 for no cap. Without vertical sync the display's
// target_frame_rate is the cap (−1: none). With vertical sync the swap paces the frames and the
// target is not used; a cap of twice the refresh rate (`refresh_hz`, 0 when unknown: 60 Hz)
// keeps the loop from spinning where the driver ignores the request (virtual displays).
double frame_rate_cap(const Display& display, int refresh_hz);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kSpinMargin{500};

  // Waits until one period of `frames_per_second` after the previous deadline. A frame that
  // ran over by more than a whole period starts a new schedule instead of hurrying to catch
  // up. 0 or less: returns at once.
  void wait(double frames_per_second);

 private:
  Clock::time_point deadline_{};
  bool scheduled_ = false;
};

}  // namespace uptilt
