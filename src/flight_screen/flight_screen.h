#pragma once
// The flight screen's state that outlives a scene and that more than its HUD writes. GUImanager
// lists it among its fields; the quad's step, the main menu and a replay write it too. A
// library of its own, so that the flight code needs nothing of the HUD.

namespace uptilt::flight_screen {

// Opacity given to "Canvas" at every scene set-up; one value for the whole program run, 0 at
// its start. Written by the main menu (1 at every start), by the flight step (1 while the
// pointer is active), by the HUD's V key and by a replay (the value its recording started
// from). Main thread only.
inline float canvasalpha = 0.0f;

}  // namespace uptilt::flight_screen
