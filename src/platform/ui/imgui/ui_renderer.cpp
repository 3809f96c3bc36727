#include "platform/ui/imgui/ui_renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/scene.h"
#include "platform/ui/imgui/ui_fonts.h"
#include "platform/ui/imgui/ui_interaction.h"
#include "platform/ui/imgui/ui_painter.h"

namespace uptilt {

struct UiRenderer::State {
  SDL_Window* window = nullptr;
  ImGuiContext* context = nullptr;
  UiFonts fonts;
  UiPainter painter;
  UiInteraction ui;
  Vec2 screen{0};   // pixels of the last draw; events map window points onto them
  int cursor = -1;  // SDL_ENABLE or SDL_DISABLE as last applied
  Uint64 last_counter = 0;
  // Fingers that went down on a widget; the game must not see them move or lift either.
  std::array<SDL_FingerID, 10> fingers{};
  int finger_count = 0;

  bool finger_held(SDL_FingerID id) const {
    return std::find(fingers.begin(), fingers.begin() + finger_count, id) !=
           fingers.begin() + finger_count;
  }
  void release_finger(SDL_FingerID id) {
    auto end = fingers.begin() + finger_count;
    auto it = std::find(fingers.begin(), end, id);
    if (it != end) {
      *it = fingers[--finger_count];
    }
  }

  // An event's window position (points, origin top left) in screen pixels, origin bottom
  // left, at the pixel's centre.
  Vec2 to_screen(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 per_point = Vec2{screen.x / std::max(1, w), screen.y / std::max(1, h)};
    return Vec2{(static_cast<float>(x) + 0.5f) * per_point.x,
                screen.y - (static_cast<float>(y) + 0.5f) * per_point.y};
  }
  bool ours(Uint32 window_id) const {
    return window_id == 0 || window_id == SDL_GetWindowID(window);
  }
};

UiRenderer::UiRenderer(SDL_Window* window) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.window = window;
  IMGUI_CHECKVERSION();
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  s.fonts.load(*io.Fonts);
  io.Fonts->Build();
  const bool backend = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!backend || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    if (backend) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(s.context);
    throw std::runtime_error("the user interface cannot set up its OpenGL objects");
  }
  // The atlas lives on in the GL texture; its pixels in memory are no longer needed.
  io.Fonts->ClearTexData();
}

UiRenderer::~UiRenderer() {
  ImGui::SetCurrentContext(state_->context);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(state_->context);
}

void UiRenderer::set_texture_source(std::function<unsigned(const Image2D&)> source) {
  state_->painter.set_texture_source(std::move(source));
}

namespace {

// Ctrl+C and Ctrl+X copy (and cut) the whole field; Ctrl+V types the clipboard's first line,
// without the line breaks and spaces that come along when a code is copied from a message.
bool clipboard_key(UiInteraction& ui, SDL_Keycode key) {
  if (key == SDLK_v) {
    char* pasted = SDL_GetClipboardText();
    std::string_view text = pasted ? pasted : "";
    text = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    text = text.substr(0, text.find_last_not_of(" \t") + 1);
    if (!text.empty()) ui.text_input(text);
    SDL_free(pasted);
    return true;
  }
  const std::string copied(ui.focused_text());
  if (!copied.empty()) SDL_SetClipboardText(copied.c_str());
  if (key == SDLK_x) ui.clear_focused_text();
  return true;
}

}  // namespace

bool UiRenderer::text_focused() const {
  return state_->ui.has_focus();
}

void UiRenderer::draw(const Scene* scene, const Display& display) {
  State& s = *state_;
  ImGui::SetCurrentContext(s.context);
  s.screen = Vec2{std::max(1, display.width), std::max(1, display.height)};

  const int cursor = display.cursor_visible ? SDL_ENABLE : SDL_DISABLE;
  if (cursor != s.cursor) {
    SDL_ShowCursor(cursor);
    s.cursor = cursor;
  }

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2{s.screen.x, s.screen.y};
  const Uint64 now = SDL_GetPerformanceCounter();
  const double seconds =
      s.last_counter ? double(now - s.last_counter) / double(SDL_GetPerformanceFrequency()) : 0;
  io.DeltaTime = static_cast<float>(std::clamp(seconds, 1e-4, 0.25));
  s.last_counter = now;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  s.ui.begin_frame(scene);
  if (scene) s.painter.paint(*scene, s.screen, s.fonts, s.ui, *ImGui::GetForegroundDrawList());
  s.ui.end_frame();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool UiRenderer::process_event(const SDL_Event& event) {
  State& s = *state_;
  UiInteraction& ui = s.ui;
  const bool had_focus = ui.has_focus();
  bool taken = false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && s.ours(event.button.windowID))
        taken = ui.pointer_down(s.to_screen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && s.ours(event.button.windowID))
        taken = ui.pointer_up(s.to_screen(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (s.ours(event.motion.windowID))
        taken = ui.pointer_move(s.to_screen(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN: {
      // Touch coordinates are fractions of the window, origin top left.
      const Vec2 p{event.tfinger.x * s.screen.x, (1 - event.tfinger.y) * s.screen.y};
      taken = s.finger_count < int(s.fingers.size()) && ui.covers(p);
      if (taken) s.fingers[s.finger_count++] = event.tfinger.fingerId;
      break;
    }
    case SDL_FINGERMOTION:
      taken = s.finger_held(event.tfinger.fingerId);
      break;
    case SDL_FINGERUP:
      taken = s.finger_held(event.tfinger.fingerId);
      s.release_finger(event.tfinger.fingerId);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) ui.pointer_left();
      break;
    case SDL_TEXTINPUT:
      taken = ui.text_input(event.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (ui.has_focus() && (event.key.keysym.mod & KMOD_CTRL) &&
          (key == SDLK_c || key == SDLK_x || key == SDLK_v)) {
        taken = clipboard_key(ui, key);
        break;
      }
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      const UiKey k = key == SDLK_RETURN || key == SDLK_KP_ENTER ? UiKey::enter
                      : key == SDLK_ESCAPE                       ? UiKey::escape
                      : key == SDLK_BACKSPACE                    ? UiKey::backspace
                      : key == SDLK_TAB   ? (shift ? UiKey::tab_back : UiKey::tab)
                      : key == SDLK_UP    ? UiKey::up
                      : key == SDLK_DOWN  ? UiKey::down
                      : key == SDLK_LEFT  ? UiKey::left
                      : key == SDLK_RIGHT ? UiKey::right
                                          : UiKey::other;
      taken = ui.key_down(k);
      break;
    }
    // A controller's hat moves the keyboard focus as the arrows do, any of its buttons presses;
    // its axes stay the game's.
    case SDL_JOYHATMOTION: {
      const Uint8 v = event.jhat.value;
      const UiKey k = (v & SDL_HAT_UP)      ? UiKey::up
                      : (v & SDL_HAT_DOWN)  ? UiKey::down
                      : (v & SDL_HAT_LEFT)  ? UiKey::left
                      : (v & SDL_HAT_RIGHT) ? UiKey::right
                                            : UiKey::other;
      taken = k != UiKey::other && ui.key_down(k);
      break;
    }
    case SDL_JOYBUTTONDOWN:
      taken = ui.key_down(UiKey::enter);
      break;
    default:
      break;
  }
  // Text arrives only while SDL's text input is on (the default on desktops; on touch devices
  // it brings up the on-screen keyboard).
  if (!had_focus && ui.has_focus()) SDL_StartTextInput();
  return taken;
}

}  // namespace uptilt
