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

// Adds the button under `canvas` unless the scene has one.
void add_ghost_button(Scene& scene, GameObject& canvas);

}  // namespace uptilt::replay
