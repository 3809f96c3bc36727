/*
 * Brings up SDL video, a resizable window and an OpenGL context in one call, and takes them down
 * in the destructor. open records each resource in the object as soon as it exists; when a later
 * step fails it fills error and returns null, and the destructor undoes just what was recorded.
 * The remaining methods hand over to SDL or GL and need a window that open has returned.
 */
#include "app/window.h"

#include <epoxy/gl.h>

namespace uptilt {

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // Set before the next early return, so that a refused driver still gets its SDL_QuitSubSystem
  // from the destructor.
  w->video_started_ = true;
  // SDL falls back to drawing off screen when there is no display at all; a player would get
  // an invisible game. Only when asked for by name (SDL_VIDEODRIVER) is that a window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display (SDL found only its \"" + driver + "\" video driver)";
    return nullptr;
  }

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!w->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = settings.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) {
    error = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

// The context goes before its window, and the window before the video subsystem. The checks let a
// half-opened object through.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::drawable_size(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::window_size(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

void Window::set_size(int width, int height) {
  if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
}

// fullscreen_ changes only when SDL reports success, so a caller can read fullscreen() afterwards
// to learn which mode really holds.
void Window::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
}

bool Window::set_swap_interval(int interval) {
  return SDL_GL_SetSwapInterval(interval) == 0;
}

int Window::refresh_rate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::set_cursor_visible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// glGetString needs the context to be current; a null answer becomes "?" because building a
// std::string from null is undefined.
std::string Window::describe_context() const {
  const auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  return "GL " + text(GL_VERSION) + " on " + text(GL_RENDERER) + ", SDL video " +
         (driver ? driver : "?");
}

}  // namespace uptilt
