#include "misc/Windows8Handler.h"

#include <string>

#include "hud/GUImanager.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt {

void Windows8Handler::PauseGame(Engine& engine, bool p) {
  if (p) {
    engine.time().set_time_scale(0);
    engine.set_listener_volume(0);
  } else {
    engine.time().set_time_scale(1);
    const int32_t volume = engine.prefs().read(keys::soundvolume, keys::default_soundvolume);
    engine.set_listener_volume(static_cast<float>(volume) / 100.0f);
  }
}

void host_focus_changed(Engine& engine, bool focused) {
  if (focused && engine.scene())
    if (const auto* hud = engine.scene()->find_component<GUImanager>())
      if (hud->paused()) return;
  Windows8Handler::PauseGame(engine, !focused);
}

void register_windows8handler(Engine& engine) {
  engine.register_static_operation(
      "Windows8Handler", "PauseGame",
      [](Engine& e, std::span<const std::string> args, std::string& error) {
        if (args.size() != 1 || (args[0] != "true" && args[0] != "false")) {
          error = "Windows8Handler.PauseGame takes true or false";
          return false;
        }
        Windows8Handler::PauseGame(e, args[0] == "true");
        return true;
      });
}

}  // namespace uptilt
