/*
 * Turns display settings into a frame rate and waits against a running deadline, so that small
 * delays do not add up.
 */
#include "app/frame_pacer.h"

#include <thread>

#include "platform/engine/display.h"

namespace uptilt {

double frame_rate_cap(const Display& display, int refresh_hz) {
  if (display.vsync == 0) return display.target_frame_rate > 0 ? display.target_frame_rate : 0;
  return 2.0 * (refresh_hz > 0 ? refresh_hz : 60);
}

void FramePacer::wait(double frames_per_second) {
  const Clock::time_point now = Clock::now();
  if (frames_per_second <= 0) {
    scheduled_ = false;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / frames_per_second));
  if (!scheduled_ || now > deadline_ + period) {
    deadline_ = now + period;
    scheduled_ = true;
  } else {
    // Steps from the old deadline, not from now: at 100 frames per second, a frame 3 ms late is
    // followed by a 7 ms wait.
    deadline_ += period;
  }
  if (deadline_ - now > kSpinMargin) std::this_thread::sleep_until(deadline_ - kSpinMargin);
  while (Clock::now() < deadline_) std::this_thread::yield();
}

}  // namespace uptilt
