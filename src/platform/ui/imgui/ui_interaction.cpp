#include "platform/ui/imgui/ui_interaction.h"

#include <algorithm>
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
  return widget && widget == focus_;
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

bool UiInteraction::key_down(UiKey key) {
  if (!focus_ || !check_fresh()) return false;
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
    case UiKey::other:
      break;
  }
  return true;
}

}  // namespace uptilt
