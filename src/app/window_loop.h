#pragma once
// The window loop: one frame is
//
//   events      every pending SDL event: the window's own (close, focus, size, Alt+Enter and
//               F11 for full screen), then the widgets, then the game's input for what the
//               widgets did not take; the window's state applied to Display: its drawable
//               size, or in full screen a resolution the game asked for (drawn at that size
//               and stretched over the screen)
//   simulation  input.begin_frame(dt), engine.run_frame(dt): fixed steps, every update
//   audio       audio.mix: the sound follows this frame's state before the swap may wait
//   draw        render.draw_frame: the 3D scene
//   ui          the canvases over it
//   present     render.finish_frame, then the buffer swap
//
// While the window is minimised nothing is drawn or swapped. Focus lost or minimised calls the
// host pause hook (Windows8Handler), coming back resumes it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/frame_pacer.h"

union SDL_Event;

namespace uptilt {

class AudioBackend;
class Engine;
class RenderBackend;
class SdlInputBackend;
class UiRenderer;
class Window;

enum class FramePhase : uint8_t { events, simulation, audio, draw, ui, present };
inline constexpr int kFramePhaseCount = 6;
std::string_view frame_phase_name(FramePhase phase);

// Told where a frame's phases begin and where the frame ends (benchmarks time them).
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void phase_begins(FramePhase phase) = 0;
  virtual void frame_ends() = 0;
};

// What the loop drives; none owned. `ui` may be null (no widgets drawn).
struct WindowServices {
  Window& window;
  SdlInputBackend& input;
  RenderBackend& render;
  AudioBackend& audio;
  UiRenderer* ui = nullptr;
  // Told the window's drawable size in pixels at the first frame and whenever it changes.
  std::function<void(int width, int height)> drawable_resized;
};

class WindowLoop {
 public:
  WindowLoop(Engine& engine, WindowServices services);

  // One whole frame of `seconds` of unscaled time, not paced. Main thread, never inside a
  // frame.
  void run_frame(float seconds);

  // Frames of measured wall-clock time, paced as Display asks, until the game quits or the
  // window closes. `between_frames` (may be empty) runs after every frame (the console).
  void run(const std::function<void()>& between_frames);

  // Whether the last frame drew (false while minimised).
  bool drew_last_frame() const { return drew_; }
  // The window is focused and not minimised: the game runs unpaused by the host.
  bool host_active() const { return focused_ && !minimised_; }

  void set_observer(FrameObserver* observer) { observer_ = observer; }

  // Whether losing the focus or minimising calls the host pause hook (default true). A script
  // driving the window through the console owns the game's time: another window taking the
  // focus must not pause it.
  void set_host_pause(bool on) { host_pause_ = on; }

 private:
  void phase(FramePhase p) {
    if (observer_) observer_->phase_begins(p);
  }
  void poll_events();
  bool window_event(const SDL_Event& e);  // true: the window took it
  void apply_display();
  void set_host_state(bool focused, bool minimised);

  Engine& engine_;
  WindowServices s_;
  FrameObserver* observer_ = nullptr;
  FramePacer pacer_;
  FramePacer::Clock::time_point last_frame_start_{};
  bool started_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool drew_ = false;
  bool host_pause_ = true;
  int applied_vsync_ = -1;
  int drawable_width_ = 0;  // pixels, as last told
  int drawable_height_ = 0;
  int resolution_width_ = 0;  // full screen at a resolution the game chose; 0: the screen's
  int resolution_height_ = 0;
  bool applied_cursor_ = true;
  bool vsync_refused_reported_ = false;
};

}  // namespace uptilt
