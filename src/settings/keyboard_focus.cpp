#include "settings/keyboard_focus.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_rect.h"

namespace uptilt::settings {
namespace {

constexpr float kRepeatDelay = 0.4f;      // s held before a key repeats
constexpr float kRepeatInterval = 0.05f;  // s between repeats
constexpr float kOutlineMargin = 5;       // reference pixels around the control
constexpr float kInvisible = 1.0f / 512;  // below this opacity nothing shows

constexpr Key kArrows[] = {Key::up, Key::down, Key::left, Key::right};

Vec2 screen_size(Engine& engine) {
  const Display& d = engine.display();
  return {static_cast<float>(d.width), static_cast<float>(d.height)};
}

void collect(GameObject& object, std::vector<GameObject*>& out) {
  if (object.get<Button>() || object.get<Slider>()) out.push_back(&object);
  for (GameObject* child : object.children()) collect(*child, out);
}

}  // namespace

void KeyboardFocus::start(GameObject& root, GameObject* outline) {
  controls_.clear();
  collect(root, controls_);
  outline_ = outline;
  index_ = -1;
  if (outline_) outline_->set_active(false);
}

GameObject* KeyboardFocus::focused() const {
  return index_ >= 0 ? controls_[static_cast<size_t>(index_)] : nullptr;
}

bool KeyboardFocus::usable(const GameObject& control, Engine& engine) const {
  if (!control.active_in_hierarchy() || effective_alpha(control) < kInvisible) return false;
  const Vec2 screen = screen_size(engine);
  const UiBox box = ui_screen_box(control, screen);
  return box.max.x > 0 && box.max.y > 0 && box.min.x < screen.x && box.min.y < screen.y;
}

void KeyboardFocus::step(Engine& engine, int direction) {
  const int n = static_cast<int>(controls_.size());
  if (n == 0) return;
  int i = index_ < 0 ? (direction > 0 ? -1 : 0) : index_;
  for (int tries = 0; tries < n; ++tries) {
    i = (i + direction + n) % n;
    if (usable(*controls_[static_cast<size_t>(i)], engine)) {
      index_ = i;
      return;
    }
  }
}

void KeyboardFocus::act(Engine& engine, Key key) {
  GameObject* control = focused();
  Slider* slider = control ? control->get<Slider>() : nullptr;
  std::string error;
  if ((key == Key::left || key == Key::right) && slider) {
    const float step = (slider->max - slider->min) / 100.0f;
    const float v = slider->value() + (key == Key::right ? step : -step);
    if (!slider->set_value_as_player(v, error))
      engine.log().warning(control->name() + ": " + error);
    return;
  }
  step(engine, key == Key::up || key == Key::left ? -1 : 1);
}

void KeyboardFocus::update(Engine& engine) {
  const Input& input = engine.input();
  if (GameObject* control = focused(); control && !usable(*control, engine)) index_ = -1;

  if (input.pointer_button_down()) {
    const Vec2 p = input.pointer_position();
    const Vec2 screen = screen_size(engine);
    for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i) {
      GameObject& c = *controls_[static_cast<size_t>(i)];
      if (usable(c, engine) && ui_screen_box(c, screen).contains(p)) {
        index_ = i;
        break;
      }
    }
  }

  for (Key k : kArrows)
    if (input.key_down(k)) {
      repeat_key_ = k;
      held_for_ = 0;
      next_repeat_ = kRepeatDelay;
      act(engine, k);
    }
  if (std::find(std::begin(kArrows), std::end(kArrows), repeat_key_) != std::end(kArrows) &&
      input.key(repeat_key_) && !input.key_down(repeat_key_)) {
    held_for_ += engine.time().unscaled_delta_time();
    while (held_for_ >= next_repeat_) {
      next_repeat_ += kRepeatInterval;
      act(engine, repeat_key_);
    }
  }

  const bool press = input.key_down(Key::return_key) || input.key_down(Key::keypad_enter) ||
                     input.key_down(Key::space);
  if (press)
    if (GameObject* control = focused())
      if (Button* button = control->get<Button>()) {
        std::string error;
        if (!button->click(error)) engine.log().warning(control->name() + ": " + error);
      }

  place_outline(engine);
}

void KeyboardFocus::place_outline(Engine& engine) {
  if (!outline_) return;
  GameObject* control = focused();
  outline_->set_active(control != nullptr);
  if (!control) return;
  auto* rect = outline_->get<UiRect>();
  if (!rect) return;
  const Vec2 screen = screen_size(engine);
  const float scale = canvas_scale(screen);
  const UiBox box = ui_screen_box(*control, screen);
  rect->anchor_min = rect->anchor_max = rect->pivot = Vec2{0};
  rect->offset = box.min / scale - Vec2{kOutlineMargin};
  rect->size = box.size() / scale + Vec2{2 * kOutlineMargin};
}

}  // namespace uptilt::settings
