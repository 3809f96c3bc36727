#pragma once
// The game's window: SDL2 video with an OpenGL 3.3 core context, whose functions the render
// backend reaches through libepoxy. Main thread only; the context stays current on it.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace uptilt {

struct WindowSettings {
  std::string title = "Uptilt";
  int width = 1280;  // SDL window units (pixels on an ordinary display)
  int height = 720;
  bool fullscreen = false;  // the desktop's own resolution, no mode switch
  // Drops what the libraries print while the window and the devices open (see QuietStderr).
  bool quiet_libraries = false;
};

class Window {
 public:
  // Starts SDL video, opens the window and makes its context current. Null with a one-line
  // `error` when there is no display or no OpenGL 3.3 core.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl_window() const { return window_; }
  SDL_GLContext gl_context() const { return context_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }

  // Pixels of the default framebuffer (what the renderer draws into).
  void drawable_size(int& width, int& height) const;
  // SDL window units, in which mouse events come.
  void window_size(int& width, int& height) const;
  // Asks for a new window size in window units; ignored in full screen.
  void set_size(int width, int height);

  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);

  // 1 waits for vertical sync at every swap, 0 does not. False when the driver refuses it.
  bool set_swap_interval(int interval);
  // The display's refresh rate in Hz, 0 when unknown.
  int refresh_rate() const;

  void set_cursor_visible(bool visible);
  void swap() { SDL_GL_SwapWindow(window_); }

  // "GL 4.5 (Core Profile) Mesa … on llvmpipe …, SDL video x11": for the log.
  std::string describe_context() const;

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  bool video_started_ = false;
};

}  // namespace uptilt
