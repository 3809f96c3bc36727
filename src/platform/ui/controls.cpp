#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_events.h"

namespace uptilt {

namespace {

// Sends `operation(arg)` to `target`; nothing to do without a target or an operation name.
bool notify(GameObject* target, const std::string& operation, const std::string& arg,
            std::string& error) {
  if (!target || operation.empty()) return true;
  const std::string args[] = {arg};
  return send_to_object(*target, operation, args, error);
}

bool refuse_inactive(const Component& widget, std::string& error) {
  if (widget.active_and_enabled()) return false;
  error = std::string(widget.class_name()) + " is not active";
  return true;
}

void log_failure(Component& widget, const std::string& error) {
  widget.engine().log().warning(widget.object().name() + ": " + error);
}

}  // namespace

// ---- Button ----

bool Button::click(std::string& error) {
  if (refuse_inactive(*this, error)) return false;
  if (!interactable) {
    error = "button '" + object().name() + "' is not interactable";
    return false;
  }
  if (!target) {
    error = "button '" + object().name() + "' has no target";
    return false;
  }
  const std::string args[] = {id};
  return send_to_object(*target, "ClickButton", args, error);
}

void Button::inspect(Inspector& v) {
  v.field("id", id);
  v.field("target", target);
  v.field("interactable", interactable);
}

// ---- Slider ----

float Slider::normalized_value() const {
  return max != min ? std::clamp((value_ - min) / (max - min), 0.0f, 1.0f) : 0.0f;
}

float Slider::constrain(float v) const {
  if (std::isnan(v)) return value_;
  // Not std::clamp: an inverted range is the scene's mistake, not undefined behaviour.
  v = v < min ? min : (v > max ? max : v);
  return whole_numbers ? std::nearbyint(v) : v;
}

bool Slider::change(float v, std::string& error) {
  const float next = constrain(v);
  if (next == value_) return true;
  value_ = next;
  return notify(target, handler, ui_number_text(value_), error);
}

bool Slider::set_value(float v) {
  std::string error;
  if (change(v, error)) return true;
  log_failure(*this, error);
  return false;
}

bool Slider::set_value_as_player(float v, std::string& error) {
  if (refuse_inactive(*this, error)) return false;
  return change(v, error);
}

void Slider::inspect(Inspector& v) {
  v.field("value", value_);
  v.field("min", min);
  v.field("max", max);
  v.field("whole_numbers", whole_numbers);
  v.field("target", target);
  v.field("handler", handler);
  if (!v.reading()) value_ = constrain(value_);
}

// ---- InputField ----

void InputField::refresh_placeholder() {
  if (!placeholder) return;
  if (Text* hint = placeholder->get<Text>()) hint->set_enabled(text_.empty());
}

void InputField::set_text_without_notify(std::string text) {
  text_ = std::move(text);
  refresh_placeholder();
}

bool InputField::change(std::string text, std::string& error) {
  if (text == text_) return true;
  set_text_without_notify(std::move(text));
  return notify(target, value_changed_handler, text_, error);
}

bool InputField::set_text(std::string text) {
  std::string error;
  if (change(std::move(text), error)) return true;
  log_failure(*this, error);
  return false;
}

bool InputField::set_text_as_player(std::string text, std::string& error) {
  if (refuse_inactive(*this, error)) return false;
  return change(std::move(text), error);
}

bool InputField::end_edit_as_player(std::string& error) {
  if (refuse_inactive(*this, error)) return false;
  return notify(target, end_edit_handler, text_, error);
}

void InputField::inspect(Inspector& v) {
  v.field("text", text_);
  v.field("placeholder", placeholder);
  v.field("target", target);
  v.field("end_edit_handler", end_edit_handler);
  v.field("value_changed_handler", value_changed_handler);
}

}  // namespace uptilt
