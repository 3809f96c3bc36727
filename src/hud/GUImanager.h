#pragma once
// GUImanager: the flight screen's HUD, one per flight scene (on "Canvas" of the HUD prefab).
// Camera and stereo views, flight-mode, rates and laps toggles, race start and abort, pause,
// reset, quit, keyboard shortcuts, HUD visibility, settings deletion and seed entry. It talks to
// the rest of the game only through the preference store, named scene objects, the quad's
// public armed3d and canvasalpha, the flight screen's shared opacity (flight_screen/).
//
// The class is split over the files of this folder:
//   GUImanager.cpp   field listing, operations by name, click dispatch, scene helpers
//   buttons.cpp      scene set-up, camera selection, button refreshes and the button actions
//   frame.cpp        the frame handler: seed roll, shortcuts, visibility, F12, seed entry,
//                    the controller warning

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt {

class Camera;
class GameObject;

class GUImanager final : public Component {
  UPTILT_COMPONENT(GUImanager)
 public:
  // Scene set-up, once before the first frame, after every object exists.
  void start() override;
  // The frame handler; runs while paused too.
  void update() override;

  // The operation every HUD button calls with its identifier; unknown identifiers do nothing.
  void ClickButton(std::string_view buttonID);
  // Applies the seed field's text as a new seed; the field's end-of-edit event calls it.
  void entered_seed_value();
  // Applies `text` as a typed seed: stored and the scene reloaded when it parses as a signed
  // 32-bit decimal and differs from the stored seed; otherwise nothing.
  void apply_seed_text(std::string_view text);

  // Re-apply the stored view, flight mode, rates and laps to cameras, listeners and labels.
  void Setcamera();
  void Setbutton();
  void Setbuttonrates();
  void Setbuttonlaps();

  // The actions behind the buttons and the shortcuts.
  void change_camera();
  void togglestabilizer();
  void togglerates();
  void togglelaps();
  void togglerace();
  void pausa();
  void resetta();
  void quitta();

  // True while the HUD's own pause holds the game.
  bool paused() const { return paus; }

  // Lists every field by its name, in declaration order, and canvasalpha last.
  void inspect(Inspector& in) override;
  // The public operations above by name: ClickButton takes the identifier, entered_seed_value
  // takes the field's text or nothing (then the field is read), the rest take no arguments.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

 private:
  // The randomisation step of the frame handler (frame.cpp).
  void roll_seed();
  void keyboard_shortcuts();
  void seed_keys();
  void toggle_visibility();
  void count_settings_reset();
  // Shows "Controllerdisconnected" while input method 0 has no controller (frame.cpp).
  void show_controller_state() const;
  // Writes `text` as the seed field's own text and its placeholder's.
  void show_seed(const std::string& text) const;

  // Scene helpers; each does nothing when the object or the part it needs is missing.
  GameObject* find(std::string_view name) const;
  void set_armed3d(float value) const;
  int32_t pref(std::string_view key, int32_t default_value) const;
  void write_pref(std::string_view key, int32_t value) const;
  float stored_volume() const;  // "soundvolume" ÷ 100

  // ---- Fields, in the order of the data model; all start at zero. ----
  Camera* cam1 = nullptr;  // "CameraGround"
  Camera* cam2 = nullptr;  // "CameraFPV"
  Camera* sbscam_left = nullptr;
  Camera* sbscam_right = nullptr;
  Camera* sbsgroundcam_left = nullptr;
  Camera* sbsgroundcam_right = nullptr;
  bool paus = false;
  float prefs_reset = 0;             // F12 presses in this scene
  int32_t kamera = 0;                // the view last applied: 0 ground, else FPV
  int32_t sbs = 0;                   // "sbs" read at set-up; 1 side-by-side stereo
  int32_t randomcounter = 0;         // frames left of a seed roll; 0 none
  GameObject* seed_input = nullptr;  // "random_seed_input_field", generated course only

  // Not part of the data model: found at set-up so the frame step does no name search.
  GameObject* controller_warning = nullptr;    // "Controllerdisconnected"
  PrefKey input_method_{keys::keyboardinput};  // read every frame, remembering its lookup
};

}  // namespace uptilt
