// Scene set-up, camera selection, the button refreshes and the actions behind the buttons.

#include <string>

#include "flight_screen/flight_screen.h"
#include "hud/GUImanager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget_edits.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

constexpr Vec4 kGreen{0.11f, 0.66f, 0, 1};
constexpr Vec4 kSlate{0.21484375f, 0.30078125f, 0.38671875f, 1};
constexpr Vec4 kRed{0.66f, 0.11f, 0, 1};

struct FlightModeLook {
  const char* label;
  Vec4 tint;
  float armed3d;
};
// By "stabilizer": self-levelling, acro, 3D. 3D starts disarmed; the flight step arms it.
constexpr FlightModeLook kFlightModes[] = {
    {"Self-Leveling is on", kGreen, 1.0f},
    {"Acro Mode is on", kSlate, 1.0f},
    {"3D Mode is on", kRed, 0.0f},
};

// Below this "sbs_ipd" the narrowed eye images leave bands wide enough for the empty camera.
constexpr int32_t kIpdWithoutEmptyCamera = 95;

Camera* camera_named(const Scene& scene, std::string_view name) {
  GameObject* o = scene.find(name);
  return o ? o->get<Camera>() : nullptr;
}

void enable(Camera* camera, bool on) {
  if (camera) camera->set_enabled(on);
}

// The listener is a component of its own on the camera's object and keeps hearing while the
// camera does not render.
void enable_listener(Camera* camera, bool on) {
  if (!camera) return;
  if (auto* listener = camera->object().get<AudioListener>()) listener->set_enabled(on);
}

void set_rect(Camera* camera, Vec4 rect) {
  if (camera) camera->rect = rect;
}

}  // namespace

void GUImanager::start() {
  engine().time().set_time_scale(1);
  engine().set_listener_volume(stored_volume());

  seed_input = find("random_seed_input_field");
  if (seed_input) show_seed(std::to_string(pref(keys::random_seed, keys::default_random_seed)));

  sbs = pref(keys::sbs, keys::default_sbs);

  cam1 = camera_named(scene(), "CameraGround");
  cam2 = camera_named(scene(), "CameraFPV");
  sbscam_left = camera_named(scene(), "sbscam_left");
  sbscam_right = camera_named(scene(), "sbscam_right");
  sbsgroundcam_left = camera_named(scene(), "sbsgroundcam_left");
  sbsgroundcam_right = camera_named(scene(), "sbsgroundcam_right");
  for (Camera* eye : {sbscam_left, sbscam_right, sbsgroundcam_left, sbsgroundcam_right})
    enable_listener(eye, false);

  // Both eye images are equally wide and meet at the centre line; at 100 they are the two
  // halves, below it both narrow towards the centre by (100 − ipd) ÷ 400 of the screen width.
  const auto ipd = static_cast<float>(pref(keys::sbs_ipd, keys::default_sbs_ipd));
  const float offset = ipd / -400.0f + 0.25f;
  const float width = 0.5f - offset;
  set_rect(sbsgroundcam_left, {offset, 0, width, 1});
  set_rect(sbscam_left, {offset, 0, width, 1});
  set_rect(sbsgroundcam_right, {0.5f, 0, width, 1});
  set_rect(sbscam_right, {0.5f, 0, width, 1});

  if (sbs == 0 || pref(keys::sbs_ipd, keys::default_sbs_ipd) >= kIpdWithoutEmptyCamera)
    enable(camera_named(scene(), "tomkamera"), false);

  Setcamera();
  Setbutton();
  Setbuttonrates();
  Setbuttonlaps();

  paus = false;
  ui::set_alpha(scene(), "Canvas", flight_screen::canvasalpha);

  controller_warning = scene().find_any("Controllerdisconnected");  // starts inactive
  show_controller_state();
}

void GUImanager::Setcamera() {
  kamera = pref(keys::aktivkamera, keys::default_aktivkamera);
  const bool stereo = sbs == 1;
  const bool fpv = kamera != 0;
  enable(cam1, !fpv && !stereo);
  enable(cam2, fpv && !stereo);
  enable(sbscam_left, fpv && stereo);
  enable(sbscam_right, fpv && stereo);
  enable(sbsgroundcam_left, !fpv && stereo);
  enable(sbsgroundcam_right, !fpv && stereo);
  const bool hear_on_ground =
      !fpv || keys::flag_on(pref(keys::groundsound, keys::default_groundsound));
  enable_listener(cam1, hear_on_ground);
  enable_listener(cam2, !hear_on_ground);
}

void GUImanager::change_camera() {
  // From the view last applied, not from a fresh read.
  write_pref(keys::aktivkamera, kamera == 0 ? 1 : 0);
  Setcamera();
}

void GUImanager::Setbutton() {
  int32_t mode = pref(keys::stabilizer, keys::default_stabilizer);
  if (mode == keys::stabilizer_3d &&
      pref(keys::keyboardinput, keys::default_keyboardinput_hud_3d_check) == keys::input_keyboard) {
    // The keyboard cannot hold a centred throttle, so 3D mode is refused.
    mode = keys::stabilizer_self_leveling;
    write_pref(keys::stabilizer, mode);
  }
  if (mode < 0 || mode > keys::stabilizer_3d) return;
  const FlightModeLook& look = kFlightModes[mode];
  ui::set_label(scene(), "stabilizertoggle", look.label);
  ui::set_tint(scene(), "stabilizertoggle", look.tint);
  set_armed3d(look.armed3d);
}

void GUImanager::Setbuttonrates() {
  if (pref(keys::rates, keys::default_rates) != keys::rates_low) {
    ui::set_label(scene(), "ratestoggle", "High rates are on");
    ui::set_tint(scene(), "ratestoggle", kSlate);
  } else {
    ui::set_label(scene(), "ratestoggle", "Low rates are on");
    ui::set_tint(scene(), "ratestoggle", kGreen);
  }
}

void GUImanager::Setbuttonlaps() {
  const int32_t laps = pref(keys::laps, keys::default_laps);
  ui::set_label(scene(), "lapsbutton",
                laps == 1 ? std::string("1 lap") : std::to_string(laps) + " laps");
}

void GUImanager::togglestabilizer() {
  const int32_t mode = pref(keys::stabilizer, keys::default_stabilizer);
  if (mode == 0) write_pref(keys::stabilizer, 1);
  if (mode == 1) write_pref(keys::stabilizer, 2);
  if (mode >= 2) write_pref(keys::stabilizer, 0);
  Setbutton();
}

void GUImanager::togglerates() {
  write_pref(keys::rates, pref(keys::rates, keys::default_rates) == 0 ? 1 : 0);
  Setbuttonrates();
}

void GUImanager::togglelaps() {
  const int32_t laps = pref(keys::laps, keys::default_laps);
  if (laps == 1 || laps == 2) write_pref(keys::laps, 3);
  if (laps == 3) write_pref(keys::laps, 5);
  if (laps >= 5) write_pref(keys::laps, 1);
  Setbuttonlaps();
}

void GUImanager::togglerace() {
  if (pref(keys::race, keys::default_race) != keys::race_none) {
    // The flight model finishes the abort on its next step.
    write_pref(keys::race, keys::race_abort);
    ui::set_text(find("Timer"), "");
    for (const char* lamp : {"Lampa 1", "Lampa 2", "Lampa 3", "Lampa 4", "Lampa 5"})
      ui::set_alpha(scene(), lamp, 0);
    return;
  }
  // A race always starts in a fresh scene, in FPV view.
  write_pref(keys::race, keys::race_running);
  write_pref(keys::aktivkamera, 1);
  Setcamera();
  engine().request_reload();
}

void GUImanager::pausa() {
  paus = !paus;
  if (paus) {
    engine().display().cursor_visible = true;
    ui::set_label(scene(), "Pausbutton", "Resume");
    engine().time().set_time_scale(0);
    engine().set_listener_volume(0);
  } else {
    ui::set_label(scene(), "Pausbutton", "Pause");
    engine().time().set_time_scale(1);
    engine().set_listener_volume(stored_volume());
  }
}

void GUImanager::resetta() {
  write_pref(keys::race, keys::race_none);
  engine().request_reload();
}

void GUImanager::quitta() {
  write_pref(keys::race, keys::race_none);
  engine().request_load(0);
}

}  // namespace uptilt
