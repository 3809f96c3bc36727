/*
 * Assembles a windowed run and hands it to the loop. open makes the devices, window, input,
 * renderer, sound, widgets and loop in that order, since later parts hold pointers or references
 * to earlier ones, and the destructor releases them backwards. The engine is borrowed and outlives
 * the run, so its input backend is detached at the end. run_window either lets the loop run alone
 * or feeds it console lines from standard input between frames.
 */
#include "app/window_game.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/quiet_stderr.h"
#include "app/stdin_lines.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/automation/console.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/sdl/sdl_input_backend.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/ui/imgui/ui_renderer.h"

namespace uptilt {

// Holds the SDL subsystems other than video. It is made first and released last, because its
// destructor ends with SDL_Quit, which shuts down the whole library.
struct WindowGame::Devices {
  Uint32 started = 0;
  explicit Devices(Log& log) {
    // Stick positions stay current while another window has the focus, so a radio's throttle
    // is right the moment the game comes back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Started one at a time, so a subsystem that fails does not keep the others from starting;
    // started collects the flags of those that succeeded.
    for (Uint32 s : {SDL_INIT_EVENTS, SDL_INIT_JOYSTICK, SDL_INIT_SENSOR}) {
      if (SDL_InitSubSystem(s) == 0)
        started |= s;
      else if (s != SDL_INIT_SENSOR)  // most desktops have no sensor at all
        log.warning(std::string("SDL could not start a device subsystem: ") + SDL_GetError());
    }
  }
  ~Devices() {
    SDL_QuitSubSystem(started);
    SDL_Quit();
  }
};

WindowGame::WindowGame(Engine& engine) : engine_(engine) {}

WindowGame::~WindowGame() {
  // Closing the devices may be as chatty as opening them.
  const QuietStderr quiet(quiet_libraries_);
  // The engine holds a plain pointer to input_, so it must let go before input_ is destroyed
  // below.
  engine_.input().set_backend(nullptr);
  // Reverse order of making, spelled out: the GL objects need the context alive.
  loop_.reset();
  ui_.reset();
  audio_.reset();
  render_.reset();
  input_.reset();
  window_.reset();
  devices_.reset();
}

std::unique_ptr<WindowGame> WindowGame::open(Engine& engine, const WindowSettings& settings,
                                             std::string& error) {
  // Lives until open_devices has returned, which covers the teardown of a half-built game too.
  const QuietStderr quiet(settings.quiet_libraries);
  return open_devices(engine, settings, error);
}

std::unique_ptr<WindowGame> WindowGame::open_devices(Engine& engine, const WindowSettings& settings,
                                                     std::string& error) {
  std::unique_ptr<WindowGame> g(new WindowGame(engine));
  // Copied before anything can fail, because the destructor reads it on the early return as well.
  g->quiet_libraries_ = settings.quiet_libraries;
  g->devices_ = std::make_unique<Devices>(engine.log());
  g->window_ = Window::open(settings, error);
  if (!g->window_) return nullptr;
  engine.log().info("window: " + g->window_->describe_context());

  g->input_ = std::make_unique<SdlInputBackend>();
  engine.input().set_backend(g->input_.get());
  g->render_ = std::make_unique<GlRenderBackend>();
  // A renderer that fails to start is logged but does not stop the opening; only a missing window
  // returns null.
  if (!g->render_->init_error().empty())
    engine.log().error("the renderer could not start: " + g->render_->init_error());
  g->audio_ = std::make_unique<OpenAlAudioBackend>(engine.log());
  g->ui_ = std::make_unique<UiRenderer>(g->window_->sdl_window());
  // Display starts out matching the real window; otherwise the loop's first apply_display would
  // see a difference and switch the mode.
  engine.display().fullscreen = g->window_->fullscreen();

  // Both lambdas below keep this plain pointer, which is why the destructor resets loop_ and ui_
  // before render_.
  GlRenderBackend* gl = g->render_.get();
  g->ui_->set_texture_source([gl](const Image2D& image) { return gl->texture_for(image); });
  WindowServices services{
      *g->window_,  *g->input_,
      *g->render_,  *g->audio_,
      g->ui_.get(), [gl](int width, int height) { gl->set_window_size(width, height); }};
  g->loop_ = std::make_unique<WindowLoop>(engine, std::move(services));
  return g;
}

int run_window(Engine& engine, const LaunchOptions& options) {
  std::string error;
  auto game = WindowGame::open(
      engine,
      WindowSettings{"Uptilt", options.width, options.height, options.fullscreen, !options.verbose},
      error);
  if (!game) {
    std::fprintf(stderr,
                 "uptilt: cannot open a window: %s (--headless runs without one, --verbose "
                 "shows the graphics libraries' messages)\n",
                 error.c_str());
    return 1;
  }
  WindowLoop& loop = game->loop();
  if (!options.console) {
    loop.run({});
    return 0;
  }

  loop.set_host_pause(false);
  Console console(
      engine, [&loop](float seconds) { loop.run_frame(seconds); }, options.frame_time);
  // The reply comes once the next drawn frame has written the file.
  console.set_screenshot([&](const std::string& path, std::string& why) {
    std::error_code ec;
    // An old file at this path would make the exists check below pass without a new picture.
    std::filesystem::remove(path, ec);
    if (!game->render().request_screenshot(path, why)) return false;
    // Runs one extra frame inside the command, advancing the game by the console's frame time, so
    // the answer is known before the reply is printed.
    loop.run_frame(console.frame_time());
    if (loop.drew_last_frame() && std::filesystem::exists(path, ec)) return true;
    // The reasons go from the most specific cause down: no frame drawn, then a missing file with
    // no renderer error, then the renderer's own message.
    why = !loop.drew_last_frame() ? "the window is minimised: no frame was drawn"
          : game->render().last_error().empty()
              ? "the frame was drawn but no file was written at " + path
              : game->render().last_error();
    return false;
  });
  StdinLines lines(0);
  std::string line;
  // The lambda runs after each frame, so commands never land in the middle of one. Checking
  // quit_requested before each line leaves the lines after a quitting command unexecuted.
  loop.run([&] {
    // Every line that has arrived, then back to the frames. The end of the input ends the
    // game, as it does headless.
    while (!engine.quit_requested() && lines.next(line)) {
      const std::string reply = console.execute(line);
      if (!reply.empty()) std::cout << reply << '\n' << std::flush;
    }
    if (lines.ended()) engine.quit();
  });
  return 0;
}

}  // namespace uptilt
