#pragma once
// A windowed run: SDL's devices, the window with its GL context, the OpenGL renderer, OpenAL
// sound, the ImGui canvases and the loop that drives them, made and torn down in the order
// they depend on each other (the GL objects go before the context, the devices before SDL).

#include <memory>
#include <string>

#include "app/window.h"
#include "app/window_loop.h"

namespace uptilt {

class AudioBackend;
class Engine;
class GlRenderBackend;
class SdlInputBackend;
class UiRenderer;
struct LaunchOptions;

class WindowGame {
 public:
  // Opens everything for `engine` and attaches the devices to its input. Null with a one-line
  // `error` when no window can be opened (no display, no OpenGL 3.3 core).
  static std::unique_ptr<WindowGame> open(Engine& engine, const WindowSettings& settings,
                                          std::string& error);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  WindowLoop& loop() { return *loop_; }
  Window& window() { return *window_; }
  GlRenderBackend& render() { return *render_; }
  UiRenderer& ui() { return *ui_; }
  AudioBackend& audio() { return *audio_; }

 private:
  explicit WindowGame(Engine& engine);
  static std::unique_ptr<WindowGame> open_devices(Engine& engine, const WindowSettings& settings,
                                                  std::string& error);

  struct Devices;
  Engine& engine_;
  bool quiet_libraries_ = false;
  std::unique_ptr<Devices> devices_;  // SDL's event, joystick and sensor subsystems
  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlInputBackend> input_;
  std::unique_ptr<GlRenderBackend> render_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<WindowLoop> loop_;
};

// `uptilt` with a window: runs until the game quits or the window closes; with --console reads
// console commands from standard input between frames, prints the replies to standard output,
// and ends when the input ends (focus changes then do not pause: the script owns the time).
// Returns the exit status.
int run_window(Engine& engine, const LaunchOptions& options);

}  // namespace uptilt
