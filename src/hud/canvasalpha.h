#pragma once
// The HUD opacity that outlives every scene load, 0 at program start. The HUD applies it to
// "Canvas" at set-up; the main menu sets it to 1 at every start, the flight step whenever the
// pointer is active, the HUD's V key to 1 minus the present opacity. Main thread only.
// GUImanager takes it over as its class-level field.

namespace uptilt::hud {

inline float canvasalpha = 0.0f;

}  // namespace uptilt::hud
