/*
 * Plays a recording in a window. A single frame lambda handles keys, steps the replay, mixes the
 * sound, draws, swaps and returns how long that frame should last. Either console commands or a
 * clocked loop drive it, and both work on the same paused flag and stop once the engine has been
 * asked to quit.
 */
#include "app/replay_window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/options.h"
#include "app/stdin_lines.h"
#include "app/window_game.h"
#include "platform/audio/audio_backend.h"
#include "platform/automation/console.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/ui/imgui/ui_renderer.h"
#include "replay/replay_service.h"

namespace uptilt {
namespace {

// Swaps which of the quad's camera and the ground camera draws.
void toggle_camera(Scene* scene) {
  if (!scene) return;
  GameObject* fpv = scene->find_any("CameraFPV");
  GameObject* ground = scene->find_any("CameraGround");
  Camera* a = fpv ? fpv->get<Camera>() : nullptr;
  Camera* b = ground ? ground->get<Camera>() : nullptr;
  // Without both cameras nothing changes, so the view is not switched to one that does not exist.
  if (!a || !b) return;
  // The first camera alone decides. If both were enabled, the ground camera is left on; if neither
  // was, the quad's.
  const bool to_ground = a->enabled();
  a->set_enabled(!to_ground);
  b->set_enabled(to_ground);
  if (GameObject* o = &(to_ground ? b : a)->object()) o->set_active(true);
}

}  // namespace

int run_replay_window(Engine& engine, replay::ReplayService& service,
                      const replay::Recording& recording, const LaunchOptions& options) {
  std::string error;
  auto game = WindowGame::open(engine,
                               WindowSettings{"Uptilt replay", options.width, options.height,
                                              options.fullscreen, !options.verbose},
                               error);
  if (!game) {
    std::fprintf(stderr, "uptilt: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  if (!service.start_replay(recording, error)) {
    std::fprintf(stderr, "uptilt: cannot replay: %s\n", error.c_str());
    return 1;
  }
  bool paused = false;
  // One frame: the viewer's keys, the next recorded frame unless paused or ended, the drawing.
  // Returns the frame time to wait.
  auto frame = [&]() -> float {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) engine.quit();
      // Ignoring key repeat makes a held Space toggle the pause once.
      if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
          engine.quit();
          break;
        case SDLK_SPACE:
        case SDLK_p:
          paused = !paused;
          break;
        case SDLK_r:
          // A restart that fails ends the viewer.
          if (!service.start_replay(recording, error)) engine.quit();
          paused = false;
          break;
        case SDLK_c:
          toggle_camera(engine.scene());
          break;
        default:
          break;
      }
    }
    // Used while paused or at the end, so the window keeps drawing and answering keys at about 60
    // frames a second.
    float dt = 1.0f / 60.0f;
    const bool playing = !paused && service.replay_position() < recording.frames.size();
    if (playing) {
      // Read before replay_frame, while the position still names the frame about to be played.
      dt = recording.frames[service.replay_position()].dt;
      service.replay_frame();
    }
    // The flight heard as it was flown; a paused or finished replay is silent.
    game->audio().mix(engine.scene(), playing ? engine.listener_volume() : 0.0f, dt);
    int dw = 0, dh = 0;
    game->window().drawable_size(dw, dh);
    game->render().set_window_size(dw, dh);
    game->render().draw_frame(engine.scene(), engine.display());
    game->ui().draw(engine.scene(), engine.display());
    game->render().finish_frame();
    game->window().swap();
    return dt;
  };

  if (options.console) {
    // A script watches the replay: "frames K" plays K recorded frames, "screenshot PATH".
    Console console(
        engine, [&](float) { frame(); }, options.frame_time);
    console.set_screenshot([&](const std::string& path, std::string& why) {
      std::error_code ec;
      // An old file at this path would make the exists check below succeed without a new picture.
      std::filesystem::remove(path, ec);
      if (!game->render().request_screenshot(path, why)) return false;
      const bool was_paused = paused;
      // Held paused for this one drawing so that taking a picture does not use up a recorded
      // frame; the earlier state is put back afterwards.
      paused = true;
      frame();
      paused = was_paused;
      if (std::filesystem::exists(path, ec)) return true;
      why = "the frame was drawn but no file was written at " + path;
      return false;
    });
    StdinLines lines(0);
    std::string line;
    while (!engine.quit_requested()) {
      while (!engine.quit_requested() && lines.next(line)) {
        const std::string reply = console.execute(line);
        if (!reply.empty()) std::cout << reply << '\n' << std::flush;
      }
      // Tested only after the waiting lines have been executed, so the last commands before the
      // end of input still run.
      if (lines.ended()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  }

  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  while (!engine.quit_requested()) {
    const float dt = frame();
    // The recorded frame times, as they were flown.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
    const auto now = Clock::now();
    // A late frame moves the schedule instead of being caught up: if a 20 ms frame took 50 ms,
    // `next` lies 30 ms in the past, is set to now, and the loop goes on without sleeping.
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace uptilt
