#include "platform/ui/imgui/ui_interaction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/controls.h"

namespace uptilt {

namespace {

// Runs `call(error)` on a widget and logs a refusal. The widget's name is taken first: the
// game's handler may load another scene, destroying the widget.
template <class Call>
void call_widget(Component& widget, Call&& call) {
  Engine& engine = widget.engine();
  std::string name = widget.object().name();
  std::string error;
  if (!call(error)) engine.log().warning(name + ": " + error);
}

// Length of `text` without its last UTF-8 code point.
size_t without_last_code_point(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;
  return n > 0 ? n - 1 : 0;
}

}  // namespace

UiInteraction::UiInteraction() {
  // A HUD holds a few dozen widgets; reserving keeps the first frames from growing the lists.
  hits_.reserve(64);
  drawing_.reserve(64);
}

void UiInteraction::begin_frame(const Scene* scene) {
  const UiHit* hover = pointer_inside_ ? topmost(pointer_) : nullptr;
  hovered_ = hover ? hover->widget : nullptr;
  drawing_.clear();
  scene_ = scene;
  engine_ = scene ? &scene->engine() : nullptr;
  engine_scene_ = engine_ ? engine_->scene() : nullptr;
  frame_ = engine_ ? engine_->time().frame_count() : 0;
}

void UiInteraction::add(const UiHit& hit) {
  drawing_.push_back(hit);
}

void UiInteraction::end_frame() {
  hits_.swap(drawing_);
  drawing_.clear();
  if (!tracked(nav_)) nav_ = nullptr;
  if (!tracked(pressed_)) pressed_ = nullptr;
  if (!tracked(dragged_)) dragged_ = nullptr;
  if (!tracked(focus_)) focus_ = nullptr;
  if (!tracked(hovered_)) hovered_ = nullptr;
}

bool UiInteraction::pressed(const Component* widget) const {
  if (!widget || widget != pressed_ || !pointer_inside_) return false;
  const UiHit* hit = topmost(pointer_);
  return hit && hit->widget == widget;
}

bool UiInteraction::dragged(const Component* widget) const {
  return widget && widget == dragged_;
}

bool UiInteraction::focused(const Component* widget) const {
  return widget && (widget == focus_ || widget == nav_);
}

bool UiInteraction::stale() const {
  return !scene_ || engine_->scene() != engine_scene_ || engine_->time().frame_count() != frame_;
}

bool UiInteraction::check_fresh() {
  if (!stale()) return true;
  forget();
  return false;
}

void UiInteraction::forget() {
  hits_.clear();
  scene_ = nullptr;
  hovered_ = pressed_ = nullptr;
  dragged_ = nullptr;
  captured_ = false;
  focus_ = nullptr;
  nav_ = nullptr;
}

const UiHit* UiInteraction::topmost(Vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->box.contains(p)) return &*it;
  return nullptr;
}

const UiHit* UiInteraction::tracked(const Component* widget) const {
  if (!widget) return nullptr;
  for (const UiHit& hit : hits_)
    if (hit.widget == widget) return &hit;
  return nullptr;
}

float UiInteraction::slider_fraction(const UiBox& track, Vec2 p) {
  const Vec2 size = track.size();
  const bool horizontal = size.x >= size.y;
  const float length = horizontal ? size.x : size.y;
  if (length <= 0) return 0;
  const float along = horizontal ? p.x - track.min.x : p.y - track.min.y;
  return std::clamp(along / length, 0.0f, 1.0f);
}

void UiInteraction::drag_to(Vec2 p) {
  const UiHit* hit = tracked(dragged_);
  if (!hit) {
    dragged_ = nullptr;
    return;
  }
  Slider& slider = *dragged_;
  const float value = slider.min + slider_fraction(hit->track, p) * (slider.max - slider.min);
  call_widget(slider, [&](std::string& error) { return slider.set_value_as_player(value, error); });
  check_fresh();  // the handler may have loaded another scene
}

void UiInteraction::end_edit() {
  InputField* field = focus_;
  focus_ = nullptr;
  call_widget(*field, [&](std::string& error) { return field->end_edit_as_player(error); });
}

bool UiInteraction::pointer_down(Vec2 p) {
  pointer_ = p;
  pointer_inside_ = true;
  if (!check_fresh()) return false;
  nav_ = nullptr;  // the pointer takes over from the keyboard
  const UiHit* hit = topmost(p);
  if (focus_ && (!hit || hit->widget != focus_)) {
    end_edit();
    if (!check_fresh()) return false;
  }
  if (!hit) return false;
  captured_ = true;
  switch (hit->kind) {
    case UiWidgetKind::button:
      pressed_ = hit->widget;
      break;
    case UiWidgetKind::slider:
      dragged_ = static_cast<Slider*>(hit->widget);
      drag_to(p);
      break;
    case UiWidgetKind::input_field:
      focus_ = static_cast<InputField*>(hit->widget);
      break;
  }
  return true;
}

bool UiInteraction::pointer_move(Vec2 p) {
  pointer_ = p;
  pointer_inside_ = true;
  if (!check_fresh()) return false;
  if (dragged_) drag_to(p);
  return captured_;
}

bool UiInteraction::pointer_up(Vec2 p) {
  pointer_ = p;
  const bool captured = captured_;
  captured_ = false;
  if (!check_fresh()) return false;
  if (dragged_) {
    drag_to(p);
    dragged_ = nullptr;
    return captured;
  }
  if (!pressed_) return captured;
  auto* button = static_cast<Button*>(pressed_);
  pressed_ = nullptr;
  const UiHit* hit = topmost(p);
  if (hit && hit->widget == button && button->interactable) {
    call_widget(*button, [&](std::string& error) { return button->click(error); });
    check_fresh();
  }
  return true;
}

void UiInteraction::pointer_left() {
  pointer_inside_ = false;
  hovered_ = nullptr;
}

bool UiInteraction::covers(Vec2 p) {
  return check_fresh() && topmost(p) != nullptr;
}

bool UiInteraction::text_input(std::string_view utf8) {
  if (!focus_ || !check_fresh()) return false;
  InputField& field = *focus_;
  std::string text = field.text();
  text.append(utf8);
  call_widget(field,
              [&](std::string& error) { return field.set_text_as_player(std::move(text), error); });
  check_fresh();
  return true;
}

std::string_view UiInteraction::focused_text() const {
  return focus_ ? std::string_view(focus_->text()) : std::string_view();
}

bool UiInteraction::clear_focused_text() {
  if (!focus_ || !check_fresh()) return false;
  InputField& field = *focus_;
  if (!field.text().empty())
    call_widget(field, [&](std::string& error) { return field.set_text_as_player({}, error); });
  check_fresh();
  return true;
}

bool UiInteraction::key_down(UiKey key) {
  if (!check_fresh()) return false;
  if (!focus_) return navigate(key);
  switch (key) {
    case UiKey::enter:
    case UiKey::escape:
      end_edit();
      check_fresh();
      break;
    case UiKey::backspace: {
      InputField& field = *focus_;
      const std::string& text = field.text();
      if (text.empty()) break;
      std::string shorter = text.substr(0, without_last_code_point(text));
      call_widget(field, [&](std::string& error) {
        return field.set_text_as_player(std::move(shorter), error);
      });
      check_fresh();
      break;
    }
    default:
      break;
  }
  return true;
}

namespace {

bool navigable(const UiHit& hit) {
  if (!hit.keyboard) return false;
  if (hit.kind == UiWidgetKind::slider) return true;
  return hit.kind == UiWidgetKind::button && static_cast<const Button*>(hit.widget)->interactable;
}

Vec2 centre_of(const UiBox& box) {
  return 0.5f * (box.min + box.max);
}

}  // namespace

const UiHit* UiInteraction::step_in_order(int direction) const {
  const int n = static_cast<int>(hits_.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (hits_[static_cast<size_t>(i)].widget == nav_) at = i;
  for (int k = 1; k <= n; ++k) {
    const int i = at < 0 ? (direction > 0 ? k - 1 : n - k) : ((at + direction * k) % n + n) % n;
    if (navigable(hits_[static_cast<size_t>(i)])) return &hits_[static_cast<size_t>(i)];
  }
  return nullptr;
}

const UiHit* UiInteraction::nearest_towards(const UiHit& from, Vec2 direction) const {
  // Distance along the direction plus twice the distance across it: a widget straight ahead
  // beats a nearer one off to the side.
  const Vec2 c = centre_of(from.box);
  const Vec2 across{-direction.y, direction.x};
  const UiHit* best = nullptr;
  float best_score = 0;
  for (const UiHit& hit : hits_) {
    if (&hit == &from || !navigable(hit)) continue;
    const Vec2 d = centre_of(hit.box) - c;
    const float along = glm::dot(d, direction);
    if (along < 1) continue;
    const float score = along + 2 * std::abs(glm::dot(d, across));
    if (!best || score < best_score) {
      best = &hit;
      best_score = score;
    }
  }
  return best;
}

bool UiInteraction::navigate(UiKey key) {
  const UiHit* current = tracked(nav_);
  switch (key) {
    case UiKey::tab:
    case UiKey::tab_back: {
      const UiHit* next = step_in_order(key == UiKey::tab ? 1 : -1);
      if (!next) return false;
      nav_ = next->widget;
      return true;
    }
    case UiKey::up:
    case UiKey::down:
    case UiKey::left:
    case UiKey::right: {
      if (!current) {
        const UiHit* first = step_in_order(1);
        if (!first) return false;
        nav_ = first->widget;
        return true;
      }
      const bool sideways = key == UiKey::left || key == UiKey::right;
      const float sign = key == UiKey::right || key == UiKey::up ? 1.0f : -1.0f;
      if (sideways && current->kind == UiWidgetKind::slider) {
        auto& slider = *static_cast<Slider*>(nav_);
        const float value = slider.value() + sign * (slider.max - slider.min) / 20;
        call_widget(slider,
                    [&](std::string& error) { return slider.set_value_as_player(value, error); });
        check_fresh();
        return true;
      }
      const Vec2 direction = sideways ? Vec2{sign, 0} : Vec2{0, sign};
      if (const UiHit* next = nearest_towards(*current, direction)) nav_ = next->widget;
      return true;
    }
    case UiKey::enter: {
      if (!current || current->kind != UiWidgetKind::button) return current != nullptr;
      auto& button = *static_cast<Button*>(nav_);
      call_widget(button, [&](std::string& error) { return button.click(error); });
      check_fresh();  // the click may have loaded another scene
      return true;
    }
    case UiKey::escape:
      nav_ = nullptr;
      return false;
    default:
      return false;
  }
}

}  // namespace uptilt
