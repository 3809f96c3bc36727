#pragma once
// Keyboard use of a screen: one focused control at a time, shown by an outline around it.
// Up and Down walk the controls in drawing order; Left and Right move a focused slider by a
// hundredth of its range (or walk on from a button); Return, keypad Enter and Space press a
// focused button. Held arrows repeat. A pointer press on a control focuses it, so the arrows
// then fine-tune what the pointer picked. Controls that are fully transparent or off the screen
// are skipped. Focus never changes a control's own tint, opacity or label.

#include <vector>

#include "platform/input/keys.h"

namespace uptilt {
class Engine;
class GameObject;
}  // namespace uptilt

namespace uptilt::settings {

class KeyboardFocus {
 public:
  // Takes the buttons and sliders under `root` in drawing order; `outline` is the object moved
  // around the focused control (its UiRect sets the place), hidden while nothing has focus.
  void start(GameObject& root, GameObject* outline);
  // One frame of keys and pointer; may press buttons, which may request a scene load.
  void update(Engine& engine);
  GameObject* focused() const;

 private:
  bool usable(const GameObject& control, Engine& engine) const;
  void step(Engine& engine, int direction);
  void act(Engine& engine, Key key);
  void place_outline(Engine& engine);

  std::vector<GameObject*> controls_;
  GameObject* outline_ = nullptr;
  int index_ = -1;  // into controls_; −1 none
  Key repeat_key_ = Key::escape;
  float held_for_ = 0;  // seconds the repeat key has been held
  float next_repeat_ = 0;
};

}  // namespace uptilt::settings
