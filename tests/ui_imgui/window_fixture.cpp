#include "window_fixture.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/ui/ui_rect.h"

namespace uptilt::test {

SDL_Window* UiWindowTest::window_ = nullptr;
void* UiWindowTest::context_ = nullptr;
uint32_t UiWindowTest::framebuffer_ = 0;
uint32_t UiWindowTest::colour_buffer_ = 0;

bool Recorder::invoke(std::string_view operation, std::span<const std::string> args, std::string&) {
  calls.emplace_back(std::string(operation), args.empty() ? "" : args[0]);
  return true;
}

std::vector<std::string> Recorder::of(std::string_view operation) const {
  std::vector<std::string> out;
  for (const auto& [op, arg] : calls)
    if (op == operation) out.push_back(arg);
  return out;
}

void UiWindowTest::SetUpTestSuite() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  window_ = SDL_CreateWindow("ui test", 0, 0, 1280, 720,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) return;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_buffer_);
}

void UiWindowTest::TearDownTestSuite() {
  if (context_) {
    glDeleteRenderbuffers(1, &colour_buffer_);
    glDeleteFramebuffers(1, &framebuffer_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void UiWindowTest::SetUp() {
  if (!window_) GTEST_SKIP() << "no display for a window: " << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  renderer = std::make_unique<UiRenderer>(window_);
}

void UiWindowTest::TearDown() {
  renderer.reset();
}

GameObject& UiWindowTest::make_rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 offset,
                                    Vec2 size) {
  GameObject& o = make(name, parent);
  auto& rect = o.add<UiRect>();
  rect.anchor_min = rect.anchor_max = rect.pivot = anchor;
  rect.offset = offset;
  rect.size = size;
  return o;
}

void UiWindowTest::frame(int width, int height, const std::vector<Rgba>& background) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
  display.width = width;
  display.height = height;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glViewport(0, 0, width, height);
  auto clear = [](Rgba c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  if (background.empty()) {
    clear(kBackground);
  } else {
    glEnable(GL_SCISSOR_TEST);
    const int bands = static_cast<int>(background.size());
    for (int i = 0; i < bands; ++i) {
      const int y0 = height * i / bands, y1 = height * (i + 1) / bands;
      glScissor(0, y0, width, y1 - y0);
      clear(background[i]);
    }
    glDisable(GL_SCISSOR_TEST);
  }

  renderer->draw(scene, display);

  pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

Rgba UiWindowTest::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= display.width || y >= display.height) return {};
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * display.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

int UiWindowTest::count_changed() const {
  return count(UiBox{{0, 0}, {float(display.width), float(display.height)}}, [](Rgba c) {
    return c.r != kBackground.r || c.g != kBackground.g || c.b != kBackground.b;
  });
}

UiBox UiWindowTest::box_of(const GameObject& object) const {
  return ui_screen_box(object, Vec2{display.width, display.height});
}

bool UiWindowTest::save_png(const std::string& path) const {
  // PNG rows run from the top.
  const int stride = display.width * 4;
  return stbi_write_png(path.c_str(), display.width, display.height, 4,
                        pixels.data() + static_cast<size_t>(display.height - 1) * stride,
                        -stride) != 0;
}

bool UiWindowTest::send(SDL_Event& event) {
  SDL_PushEvent(&event);
  bool taken = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const bool t = renderer->process_event(e);
    if (e.type == event.type) taken = t;
  }
  return taken;
}

bool UiWindowTest::mouse(uint32_t type, Vec2 p) {
  // Window points, origin top left; the window is the display's size.
  const int x = static_cast<int>(p.x), y = display.height - 1 - static_cast<int>(p.y);
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return send(e);
}

bool UiWindowTest::mouse_down(Vec2 p) {
  return mouse(SDL_MOUSEBUTTONDOWN, p);
}
bool UiWindowTest::mouse_up(Vec2 p) {
  return mouse(SDL_MOUSEBUTTONUP, p);
}
bool UiWindowTest::mouse_move(Vec2 p) {
  return mouse(SDL_MOUSEMOTION, p);
}

bool UiWindowTest::finger(uint32_t type, int64_t id, Vec2 p) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.windowID = SDL_GetWindowID(window_);
  e.tfinger.x = p.x / display.width;
  e.tfinger.y = 1 - p.y / display.height;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
  return send(e);
}

bool UiWindowTest::type(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window_);
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return send(e);
}

bool UiWindowTest::key(int32_t sdl_keycode, bool down, uint16_t modifiers) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdl_keycode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdl_keycode);
  e.key.keysym.mod = modifiers;
  return send(e);
}

}  // namespace uptilt::test
