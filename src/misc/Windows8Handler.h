#pragma once
// Windows8Handler: the pause hook of the app wrapper. A class with no instances; the game
// itself never calls it. Main thread only.

namespace uptilt {

class Engine;

class Windows8Handler {
 public:
  Windows8Handler() = delete;

  // true: time scale 0 (no fixed steps, frames go on) and listener volume 0. false: time scale 1
  // and the listener volume read again from "soundvolume" (÷ 100, default 50). Pausing twice
  // stays paused; there is no count.
  static void PauseGame(Engine& engine, bool p);
};

// What the window calls when it loses focus or is minimised (`focused` false) and when it comes
// back (`focused` true): PauseGame(true), PauseGame(false). A game the HUD's own pause holds
// stays paused when the window comes back; the player resumes it with the HUD. Main thread
// only, between frames or inside one.
void host_focus_changed(Engine& engine, bool focused);

// The console's `call Windows8Handler PauseGame true|false`.
void register_windows8handler(Engine& engine);

}  // namespace uptilt
