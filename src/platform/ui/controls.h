#pragma once
// Widgets the player operates. Each reports to the game by sending an operation with text
// arguments to the components of its target object (ui_events.h): a button ClickButton(id), a
// slider and an input field the operations named in their fields.
//
// The *_as_player operations are what a click, a drag or typing does (the console's click,
// slider, type and endedit): they refuse a widget whose object is inactive or whose component is
// disabled, and return false with `error` when the widget refuses or the target rejects the call.
// Changing a slider's value or a field's text from game code notifies the target as a player's
// change does, as the toolkit the screens were written for does; *_without_notify does not.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"

namespace uptilt {

class GameObject;

class Button : public Component {
  UPTILT_COMPONENT(Button)
 public:
  std::string id;                // the ClickButton argument
  GameObject* target = nullptr;  // whose component takes ClickButton
  bool interactable = true;

  // Sends ClickButton(id) to the target; refused when not interactable or without a target.
  bool click(std::string& error);

  void inspect(Inspector& v) override;
};

class Slider : public Component {
  UPTILT_COMPONENT(Slider)
 public:
  float min = 0;
  float max = 1;
  bool whole_numbers = false;    // values round to whole numbers, halves to even
  GameObject* target = nullptr;  // whose component takes `handler`
  std::string handler;           // called with the new value's text on every change; empty: none

  float value() const { return value_; }
  // Fraction of the range the value stands at, 0 … 1 (0 for an empty range); for drawing.
  float normalized_value() const;

  // Clamps to min … max (min wins if the range is inverted), rounds when whole_numbers, and
  // notifies the handler when the value changed. A failing handler is logged; returns false then.
  bool set_value(float v);
  void set_value_without_notify(float v) { value_ = constrain(v); }
  bool set_value_as_player(float v, std::string& error);

  // Writes through the inspector are clamped and rounded without notifying.
  void inspect(Inspector& v) override;

 private:
  float constrain(float v) const;
  bool change(float v, std::string& error);

  float value_ = 0;
};

class InputField : public Component {
  UPTILT_COMPONENT(InputField)
 public:
  GameObject* placeholder = nullptr;  // its Text shows only while the field is empty
  GameObject* target = nullptr;       // whose components take the handlers
  std::string end_edit_handler;       // called with the text when an edit ends; empty: none
  std::string value_changed_handler;  // called with the text on every change; empty: none

  const std::string& text() const { return text_; }
  // Notifies value_changed_handler when the text changed. A failing handler is logged; returns
  // false then.
  bool set_text(std::string text);
  void set_text_without_notify(std::string text);
  bool set_text_as_player(std::string text, std::string& error);
  // Finishes an edit: end_edit_handler(text), whether or not the text changed.
  bool end_edit_as_player(std::string& error);

  void on_enable() override { refresh_placeholder(); }
  // Keeps the placeholder right after inspector writes of the text.
  void update() override { refresh_placeholder(); }
  void inspect(Inspector& v) override;

 private:
  bool change(std::string text, std::string& error);
  void refresh_placeholder();

  std::string text_;
};

}  // namespace uptilt
