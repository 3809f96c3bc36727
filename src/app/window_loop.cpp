#include "app/window_loop.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>

#include "app/window.h"
#include "misc/Windows8Handler.h"
#include "platform/audio/audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl/sdl_input_backend.h"
#include "platform/render/render_backend.h"
#include "platform/ui/imgui/ui_renderer.h"

namespace uptilt {

namespace {

// Frames per second while minimised: nothing is drawn and the swap does not pace.
constexpr double kMinimisedRate = 15;

bool toggles_fullscreen(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  if (k == SDLK_F11) return true;
  return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
}

}  // namespace

std::string_view frame_phase_name(FramePhase phase) {
  static constexpr std::array<std::string_view, kFramePhaseCount> kNames = {
      "events", "simulation", "audio", "draw", "ui", "present"};
  return kNames[static_cast<size_t>(phase)];
}

WindowLoop::WindowLoop(Engine& engine, WindowServices services) : engine_(engine), s_(services) {}

void WindowLoop::set_host_state(bool focused, bool minimised) {
  const bool was_active = host_active();
  focused_ = focused;
  minimised_ = minimised;
  if (host_pause_ && host_active() != was_active) host_focus_changed(engine_, host_active());
}

bool WindowLoop::window_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      engine_.quit();
      return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          set_host_state(false, minimised_);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          set_host_state(true, minimised_);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          set_host_state(focused_, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          set_host_state(focused_, false);
          break;
        default:
          break;
      }
      return false;  // the widgets and the devices see window events too
    default:
      if (!toggles_fullscreen(e)) return false;
      engine_.display().fullscreen = !engine_.display().fullscreen;
      return true;
  }
}

void WindowLoop::poll_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (window_event(e)) continue;
    if (s_.ui && s_.ui->process_event(e)) continue;
    s_.input.handle_event(e);
  }
}

void WindowLoop::apply_display() {
  Display& d = engine_.display();
  Window& w = s_.window;
  if (d.fullscreen != w.fullscreen()) {
    w.set_fullscreen(d.fullscreen);
    d.fullscreen = w.fullscreen();
    if (!w.fullscreen()) resolution_width_ = resolution_height_ = 0;
  }
  // A resolution the game asks for: in a window the window takes that size; in full screen the
  // frame is drawn at it and stretched over the screen.
  if (d.requested_width > 0 && d.requested_height > 0) {
    if (w.fullscreen()) {
      resolution_width_ = d.requested_width;
      resolution_height_ = d.requested_height;
    } else {
      w.set_size(d.requested_width, d.requested_height);
    }
  }
  d.requested_width = d.requested_height = 0;
  if (d.vsync != applied_vsync_) {
    applied_vsync_ = d.vsync;
    if (!w.set_swap_interval(d.vsync ? 1 : 0) && !vsync_refused_reported_) {
      vsync_refused_reported_ = true;
      // Virtual displays have no sync to switch; the frame cap still holds.
      engine_.log().info(std::string("the display driver cannot switch vertical sync ") +
                         (d.vsync ? "on" : "off") + ": " + SDL_GetError());
    }
  }
  if (d.cursor_visible != applied_cursor_) {
    applied_cursor_ = d.cursor_visible;
    w.set_cursor_visible(d.cursor_visible);
  }

  int ww = 0, wh = 0, dw = 0, dh = 0;
  w.window_size(ww, wh);
  w.drawable_size(dw, dh);
  if (dw <= 0 || dh <= 0) return;
  if (dw != drawable_width_ || dh != drawable_height_) {
    drawable_width_ = dw;
    drawable_height_ = dh;
    if (s_.drawable_resized) s_.drawable_resized(dw, dh);
  }
  d.width = resolution_width_ > 0 ? resolution_width_ : dw;
  d.height = resolution_height_ > 0 ? resolution_height_ : dh;
  // The frame fills the window, so pointer and fingers map onto the frame's pixels.
  s_.input.set_surface(ww, wh, d.width, d.height);
}

void WindowLoop::run_frame(float seconds) {
  last_frame_start_ = FramePacer::Clock::now();
  started_ = true;

  phase(FramePhase::events);
  poll_events();
  apply_display();

  phase(FramePhase::simulation);
  engine_.input().begin_frame(seconds);
  engine_.run_frame(seconds);
  // A resolution or full screen that a component asked for in this frame (the menu's
  // resolution option) is the window's to apply, before the renderer draws at a size.
  apply_display();

  phase(FramePhase::audio);
  s_.audio.mix(engine_.scene(), engine_.listener_volume(), seconds);

  drew_ = !minimised_;
  if (drew_) {
    phase(FramePhase::draw);
    s_.render.draw_frame(engine_.scene(), engine_.display());
    phase(FramePhase::ui);
    if (s_.ui) s_.ui->draw(engine_.scene(), engine_.display());
    phase(FramePhase::present);
    s_.render.finish_frame();
    s_.window.swap();
  }
  if (observer_) observer_->frame_ends();
}

void WindowLoop::run(const std::function<void()>& between_frames) {
  while (!engine_.quit_requested()) {
    const auto now = FramePacer::Clock::now();
    // The first frame, and any after a long stall, count as one ordinary frame; the engine
    // caps the rest.
    float dt = std::chrono::duration<float>(now - last_frame_start_).count();
    if (!started_ || dt <= 0) dt = 1.0f / 60.0f;
    run_frame(dt);
    if (between_frames) between_frames();
    pacer_.wait(minimised_ ? kMinimisedRate
                           : frame_rate_cap(engine_.display(), s_.window.refresh_rate()));
  }
}

}  // namespace uptilt
