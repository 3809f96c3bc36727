#pragma once
// The catalogue of preference keys: every key name, every reader's default and the value codes,
// in one place. Defaults belong to a read, not to a key: where two readers of one key pass
// different defaults, each has its own constant, named after the reader.
//
// Conventions: "scaled" values are stored × 100 and read back with unscale(); a flag is on only
// when it is exactly 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uptilt::keys {

// Stored value × 100 back to the value used, as 32-bit float (5000 → 50.0f).
constexpr float unscale(int32_t stored) {
  return static_cast<float>(stored) / 100.0f;
}

constexpr bool flag_on(int32_t value) {
  return value == 1;
}
// What a settings toggle writes: 1 unless the flag is on.
constexpr int32_t toggled(int32_t value) {
  return flag_on(value) ? 0 : 1;
}

// --- Flight parameters (scaled unless noted) ----------------------------------------------------
inline constexpr std::string_view throttlerate = "throttlerate";  // thrust scale
inline constexpr std::string_view yawrate = "yawrate";            // yaw torque scale
inline constexpr std::string_view cyclicrate = "cyclicrate";      // pitch and roll torque scale
inline constexpr std::string_view selflevelingmaxangle = "selflevelingmaxangle";  // degrees, plain
inline constexpr std::string_view cameraangle = "cameraangle";  // FPV camera tilt, degrees
inline constexpr std::string_view camerafov = "cameraFOV";      // FPV vertical FOV, degrees
inline constexpr std::string_view mass = "mass";
inline constexpr std::string_view drag = "drag";
inline constexpr std::string_view angulardrag = "angulardrag";
inline constexpr std::string_view gravity = "gravity";      // magnitude, downward
inline constexpr std::string_view expo_ny = "expo_ny";      // stick curve expo, 0 … 100
inline constexpr std::string_view superexpo = "superexpo";  // stick curve super-expo, 0 … <100

inline constexpr int32_t default_throttlerate = 5000;
inline constexpr int32_t default_yawrate = 1355;
inline constexpr int32_t default_cyclicrate = 1679;
inline constexpr int32_t default_selflevelingmaxangle = 45;
inline constexpr int32_t default_cameraangle = 33000;  // 330°: tilted up by 30°
inline constexpr int32_t default_camerafov = 7000;
inline constexpr int32_t default_mass = 50;
inline constexpr int32_t default_drag = 80;
inline constexpr int32_t default_angulardrag_flight = 3000;    // flight start
inline constexpr int32_t default_angulardrag_settings = 2310;  // settings screen, user-slot load
inline constexpr int32_t default_gravity = 4000;
inline constexpr int32_t default_expo_ny = 50;
inline constexpr int32_t default_superexpo = 50;

struct FlightParam {
  std::string_view key;
  int32_t flight_default;    // read at flight start
  int32_t settings_default;  // read by the settings screen and by a user-slot load
};

// In catalogue order; the settings screen, presets and user slots iterate it.
inline constexpr std::array<FlightParam, 12> flight_params = {{
    {throttlerate, default_throttlerate, default_throttlerate},
    {yawrate, default_yawrate, default_yawrate},
    {cyclicrate, default_cyclicrate, default_cyclicrate},
    {selflevelingmaxangle, default_selflevelingmaxangle, default_selflevelingmaxangle},
    {cameraangle, default_cameraangle, default_cameraangle},
    {camerafov, default_camerafov, default_camerafov},
    {mass, default_mass, default_mass},
    {drag, default_drag, default_drag},
    {angulardrag, default_angulardrag_flight, default_angulardrag_settings},
    {gravity, default_gravity, default_gravity},
    {expo_ny, default_expo_ny, default_expo_ny},
    {superexpo, default_superexpo, default_superexpo},
}};

// --- User slots: prefix + flight parameter key, same scale; no slot key for sbs_ipd ----------
enum class UserSlot { a, b };
inline constexpr std::string_view user_a_prefix = "user_a_";
inline constexpr std::string_view user_b_prefix = "user_b_";
constexpr std::string_view user_slot_prefix(UserSlot slot) {
  return slot == UserSlot::a ? user_a_prefix : user_b_prefix;
}
// "user_a_throttlerate" for (a, throttlerate).
std::string user_slot_key(UserSlot slot, std::string_view flight_key);

// --- Stereo -------------------------------------------------------------------------------------
inline constexpr std::string_view sbs_ipd = "sbs_ipd";  // eye separation, plain
inline constexpr int32_t default_sbs_ipd = 100;         // HUD and settings screen

// --- Flight mode, rates, race, camera ----------------------------------------------------------
inline constexpr std::string_view stabilizer = "stabilizer";
inline constexpr int32_t default_stabilizer = 0;  // every reader
inline constexpr int32_t stabilizer_self_leveling = 0;
inline constexpr int32_t stabilizer_acro = 1;
inline constexpr int32_t stabilizer_3d = 2;

inline constexpr std::string_view rates = "rates";
inline constexpr int32_t default_rates = 0;
inline constexpr int32_t rates_low = 0;   // rate factor 0.5
inline constexpr int32_t rates_high = 1;  // rate factor 1.0

inline constexpr std::string_view race = "race";
inline constexpr int32_t default_race = 0;
inline constexpr int32_t race_none = 0;
inline constexpr int32_t race_running = 1;
inline constexpr int32_t race_abort = 3;  // 2 is never written

inline constexpr std::string_view laps = "laps";
inline constexpr int32_t default_laps = 1;

inline constexpr std::string_view aktivkamera = "aktivkamera";  // 0 ground view, else FPV
inline constexpr int32_t default_aktivkamera = 0;

inline constexpr std::string_view random_seed = "random_seed";
inline constexpr int32_t default_random_seed = 162972199;

// --- Input method and controller ---------------------------------------------------------------
inline constexpr std::string_view keyboardinput = "keyboardinput";
inline constexpr int32_t default_keyboardinput = 1;               // flight start, main menu
inline constexpr int32_t default_keyboardinput_hud_3d_check = 0;  // HUD refusing 3D mode
inline constexpr int32_t input_controller = 0;
inline constexpr int32_t input_touch = 1;
inline constexpr int32_t input_keyboard = 2;

inline constexpr std::string_view throttlezero = "throttlezero";  // 1 zero at bottom, 0 centre
inline constexpr int32_t default_throttlezero = 1;

inline constexpr std::string_view deadzone = "deadzone";  // 0 off, 1 ±0.09, 2 ±0.05, 3 ±0.02
inline constexpr int32_t default_deadzone = 0;

inline constexpr std::string_view mode_touch = "mode_touch";  // transmitter mode 1 … 4
inline constexpr int32_t default_mode_touch = 2;

// --- Per-stick controller keys: stem, stem + suffix ----------------------------------------------
inline constexpr std::string_view lefthoriz = "lefthoriz";    // yaw
inline constexpr std::string_view leftvert = "leftvert";      // throttle
inline constexpr std::string_view righthoriz = "righthoriz";  // roll
inline constexpr std::string_view rightvert = "rightvert";    // pitch

inline constexpr std::string_view invertera_suffix = "_invertera";        // 1 negates the axis
inline constexpr std::string_view multiplicera_suffix = "_multiplicera";  // divisor, hundredths
inline constexpr std::string_view trim_suffix = "_trim";                  // offset, hundredths

inline constexpr int32_t default_invertera = 1;
inline constexpr int32_t default_multiplicera = 100;
inline constexpr int32_t default_trim = 0;

struct Stick {
  std::string_view name;  // the key holding the controller axis number, 1 … 20
  int32_t default_axis;
};
inline constexpr std::array<Stick, 4> sticks = {{
    {lefthoriz, 1},
    {leftvert, 2},
    {righthoriz, 4},
    {rightvert, 5},
}};

// Plain concatenation: stick_key(leftvert, trim_suffix) is "leftvert_trim".
std::string stick_key(std::string_view stick, std::string_view suffix);
std::string invertera_key(std::string_view stick);
std::string multiplicera_key(std::string_view stick);
std::string trim_key(std::string_view stick);

// The input-axis name of a controller axis number: "joyaxis0" followed by the number.
inline constexpr std::string_view joyaxis_prefix = "joyaxis0";
std::string joyaxis_name(int32_t axis);

// --- View and sound (flags unless noted) --------------------------------------------------------
inline constexpr std::string_view motionblur = "motionblur";
inline constexpr int32_t default_motionblur = 0;
inline constexpr std::string_view autozoom = "autozoom";
inline constexpr int32_t default_autozoom = 1;
inline constexpr std::string_view gyro = "gyro";
inline constexpr int32_t default_gyro = 0;
inline constexpr std::string_view groundsound = "groundsound";
inline constexpr int32_t default_groundsound = 0;
inline constexpr std::string_view sbs = "sbs";
inline constexpr int32_t default_sbs = 0;
inline constexpr std::string_view stereo = "stereo";
inline constexpr int32_t default_stereo = 1;
inline constexpr std::string_view sbs_stretched = "sbs_stretched";  // no effect; kept at 0
inline constexpr int32_t default_sbs_stretched = 0;
inline constexpr std::string_view soundvolume = "soundvolume";  // percent
inline constexpr int32_t default_soundvolume = 50;

// --- Pilots' rate curves (read in acro and 3D; self-levelling keeps the game's rule) ----------
inline constexpr std::string_view ratecurve = "ratecurve";
inline constexpr int32_t default_ratecurve = 0;
inline constexpr int32_t ratecurve_game = 0;  // the game's torque model
inline constexpr int32_t ratecurve_betaflight = 1;
inline constexpr int32_t ratecurve_actual = 2;

// Betaflight: RC rate, super rate and RC expo, scaled.
inline constexpr std::string_view bf_rcrate = "bf_rcrate";
inline constexpr std::string_view bf_superrate = "bf_superrate";
inline constexpr std::string_view bf_rcexpo = "bf_rcexpo";
inline constexpr int32_t default_bf_rcrate = 100;
inline constexpr int32_t default_bf_superrate = 70;
inline constexpr int32_t default_bf_rcexpo = 0;

// Actual: centre sensitivity and maximum rate in deg/s (plain), expo scaled.
inline constexpr std::string_view actual_center = "actual_center";
inline constexpr std::string_view actual_maxrate = "actual_maxrate";
inline constexpr std::string_view actual_expo = "actual_expo";
inline constexpr int32_t default_actual_center = 70;
inline constexpr int32_t default_actual_maxrate = 670;
inline constexpr int32_t default_actual_expo = 0;

// --- Flight profile: the game's feel or a real 5-inch racer ----------------------------------
inline constexpr std::string_view flightprofile = "flightprofile";
inline constexpr int32_t default_flightprofile = 0;
inline constexpr int32_t flightprofile_game = 0;
inline constexpr int32_t flightprofile_racer = 1;

// Air drag growing with the square of the speed: N per (m/s)², × 10000; 0 none.
inline constexpr std::string_view quaddrag = "quaddrag";
inline constexpr int32_t default_quaddrag = 0;
// Thrust against throttle: thrust ∝ throttle^exponent, scaled; 100 is the game's straight line.
inline constexpr std::string_view thrustcurve = "thrustcurve";
inline constexpr int32_t default_thrustcurve = 100;
// Motor response time constant, milliseconds; 0 answers at once.
inline constexpr std::string_view motorlag = "motorlag";
inline constexpr int32_t default_motorlag = 0;

// --- Display ------------------------------------------------------------------------------------
inline constexpr std::string_view quality = "quality";  // 0 … 5
inline constexpr int32_t default_quality = 0;
inline constexpr std::string_view resolution = "resolution";  // 0 native, 1 half
inline constexpr int32_t default_resolution = 0;

inline constexpr std::string_view resolutionx = "resolutionx";  // recorded screen width, pixels
inline constexpr std::string_view resolutiony = "resolutiony";  // recorded screen height, pixels
inline constexpr int32_t resolutionx_not_recorded = 6666;       // also written at quit
inline constexpr int32_t default_resolutionx_record_check = resolutionx_not_recorded;
// The label check's default is the current screen width, known only at run time.
inline constexpr int32_t default_resolutionx_apply = 1280;
inline constexpr int32_t default_resolutiony_apply = 800;

}  // namespace uptilt::keys
