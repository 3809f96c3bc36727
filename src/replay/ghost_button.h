#pragma once
// ghost_toggle: the HUD's ghost on/off button ("Ghostbutton", under the race buttons), added
// by the replay service to every flight scene's "Canvas". Its click flips the store key
// "ghost"; the recording goes on either way.

#include <span>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace uptilt {
class Scene;
}

namespace uptilt::replay {

class ghost_toggle final : public Component {
  UPTILT_COMPONENT(ghost_toggle)
 public:
  void start() override { refresh(); }
  // "ClickButton" with "ghost" flips the key; other identifiers do nothing.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;
  void refresh() const;
};

// code_panel: the HUD's "Code" button ("Codebutton"). Its click opens the field "Codefield"
// holding the current course's share code, ready to copy (empty when the course has no best
// yet); a code pasted into it and entered loads that course with its ghost, and a bad one is
// named in "Codemessage" and changes nothing. The seed field keeps its own rules.
class code_panel final : public Component {
  UPTILT_COMPONENT(code_panel)
 public:
  // "ClickButton" with "code" opens or closes the field; "entered_code" takes its text.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

 private:
  void open(bool show) const;
  void say(const std::string& text) const;
  std::string shown_;  // the code the field was opened with
};

// Adds the ghost and code buttons (and the code field) under `canvas` unless the scene has
// them.
void add_ghost_button(Scene& scene, GameObject& canvas);

}  // namespace uptilt::replay
