#pragma once
// What the pointer and the keyboard do to the widgets drawn last: the hit list of one drawing
// pass, the widget being pressed, dragged or typed into, and the calls into the game that a
// click, a drag or typing makes. Knows nothing of SDL or ImGui; positions are screen pixels with
// the origin at the bottom left, like UiBox.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/ui_rect.h"

namespace uptilt {

class Button;
class Component;
class Engine;
class InputField;
class Scene;
class Slider;

enum class UiWidgetKind : uint8_t { button, slider, input_field };

struct UiHit {
  Component* widget = nullptr;
  UiWidgetKind kind = UiWidgetKind::button;
  UiBox box;              // where it takes the pointer
  UiBox track;            // sliders: the span the knob's centre travels along
  bool keyboard = false;  // its canvas lets the keyboard reach it (Canvas::keyboard_navigation)
};

enum class UiKey : uint8_t {
  enter,
  escape,
  backspace,
  tab,
  tab_back,
  up,
  down,
  left,
  right,
  other
};

class UiInteraction {
 public:
  UiInteraction();

  // Drawing pass: begin, add every widget in drawing order, end. end_frame forgets a tracked
  // widget that was not drawn (hidden, inactive or destroyed). Without a scene, nothing is hit.
  void begin_frame(const Scene* scene);
  void add(const UiHit& hit);
  void end_frame();

  // Feedback for the drawing pass, from the hits and pointer of the previous pass.
  bool hovered(const Component* widget) const { return widget == hovered_; }
  bool pressed(const Component* widget) const;  // pressed and the pointer still on it
  bool dragged(const Component* widget) const;  // a slider being dragged
  // The input field being typed into, or the button or slider the keyboard has reached.
  bool focused(const Component* widget) const;
  bool has_focus() const { return focus_ != nullptr; }

  // Each returns whether the UI takes the event. Only between frames: may call into the game.
  bool pointer_down(Vec2 p);
  bool pointer_move(Vec2 p);
  bool pointer_up(Vec2 p);
  void pointer_left();
  // Whether a widget lies under `p`, acting on nothing: a finger on a widget, whose press the
  // mouse events SDL makes from it carry out.
  bool covers(Vec2 p);
  bool text_input(std::string_view utf8);
  // The whole text of the input field being typed into (empty without one), and clearing it:
  // the clipboard's copy and cut work on the whole field, as a field holds one code or seed.
  std::string_view focused_text() const;
  bool clear_focused_text();
  // An input field with the focus takes every key. Otherwise, over the widgets the keyboard may
  // reach: Tab (and Shift+Tab) moves the focus between them in drawing order, an arrow to the
  // nearest one in its direction (the first arrow to the first; left and right change a focused
  // slider by a twentieth of its range), Return presses the focused button; Escape drops the
  // focus and is left to the game. Without such widgets every key is the game's.
  bool key_down(UiKey key);

  // The slider value at pointer `p` along `track` (horizontal when wider than tall).
  static float slider_fraction(const UiBox& track, Vec2 p);

 private:
  // True when the widgets of the last pass may be gone: a frame ran or a scene loaded since.
  bool stale() const;
  bool check_fresh();  // forgets everything when stale
  const UiHit* topmost(Vec2 p) const;
  const UiHit* tracked(const Component* widget) const;
  void drag_to(Vec2 p);
  void end_edit();
  void forget();
  bool navigate(UiKey key);
  const UiHit* step_in_order(int direction) const;
  const UiHit* nearest_towards(const UiHit& from, Vec2 direction) const;

  std::vector<UiHit> hits_;
  std::vector<UiHit> drawing_;  // filled by the pass under way
  const Scene* scene_ = nullptr;
  const Engine* engine_ = nullptr;
  const Scene* engine_scene_ = nullptr;
  int64_t frame_ = 0;

  Vec2 pointer_{0};
  bool pointer_inside_ = false;
  bool captured_ = false;  // a press was taken; its moves and release are too
  Component* hovered_ = nullptr;
  Component* pressed_ = nullptr;  // a button between press and release
  Slider* dragged_ = nullptr;
  InputField* focus_ = nullptr;
  Component* nav_ = nullptr;  // a button or slider reached by the keyboard
};

}  // namespace uptilt
