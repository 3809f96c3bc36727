#pragma once
// addforce: the quad's whole flight model, on the scene object "qav250". Reads the flight
// settings at start-up, turns the pilot's sticks into thrust and torques every fixed step,
// crashes on hard contacts and runs the timed gate race.
//
// The class is split by phase over the files of this folder:
//   addforce.cpp     field listing, console operations, scene-object helpers
//   startup.cpp      objects created, start-up sequence
//   expo.cpp         the expo table
//   step.cpp         the fixed step's order, pointer-idle fade, the four stick commands
//   forces.cpp       play area, thrust, ground effect, edge push, torques
//   crash.cpp        contact rules, die, countdown, water
//   race.cpp         gates, start sequence, gate pass, abort reset
//   sounds.cpp       motor and airflow sounds

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "flight/expo.h"
#include "flight/flight_math.h"
#include "flight/rate_curves.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/touchcontrols/touch_control.h"
#include "prefs/keys.h"

namespace uptilt {

class AudioSource;
class Rigidbody;

class addforce final : public Component {
  UPTILT_COMPONENT(addforce)
 public:
  static constexpr int32_t kGateSlots = 39;  // slots 1 … 38 hold gates, slot 0 never

  // Objects created: no vertical sync, 60 frames per second.
  void awake() override;
  // The start-up sequence: settings, stick mapping, expo table, cameras, gates, lamps.
  void start() override;
  // The flight step, every 0.02 s of game time.
  void fixed_update() override;
  // Contacts: the impact rule on the first touch, the tilt rule on every later step.
  void on_collision_enter(const Collision& collision) override;
  void on_collision_stay(const Collision& collision) override;
  // Gate pass.
  void on_trigger_enter(GameObject& trigger) override;

  // Fills the expo table from expo_ny and superexpo; start-up only.
  void precalculate_expo();
  // Finds "Gate 1" … "Gate 38", renumbers them consecutively and hides them; start-up only.
  void detectgates();
  // One step of the race start sequence and clock, while "race" is 1 and the quad flies.
  void race();
  // The crash: tumble, silence, crash sound, reload 99 steps later. Repeated calls do nothing.
  void die();

  // Lists every field by its name, in declaration order.
  void inspect(Inspector& in) override;
  // "die", "race", "detectgates", "precalculate_expo" for the console.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

 private:
  // Fixed-step phases (step.cpp, forces.cpp, crash.cpp, race.cpp, sounds.cpp).
  void read_mode_and_rates();
  void pointer_idle_fade();
  void race_reset();
  void crash_countdown();
  void play_area_bounds();
  void throttle_command();
  void thrust_and_ground_effect();
  void edge_push();
  void yaw_command();
  void yaw_torque();
  void pitch_command();
  void roll_command();
  void pitch_roll_torques();
  bool water_check();
  void flight_sounds();
  // Pilots' rate curves and the flight profile (pilot_rates.cpp).
  void read_pilot_settings();
  bool pilot_rates_fly() const;
  void pilot_rate_torques();
  void profile_step();

  // Input method 0 without a controller: every command 0 (failsafe).
  bool controller_lost() const;
  // The body takes only finite forces and torques; anything else is refused and logged once.
  bool accept(Vec3 force_or_torque, const char* what) {
    return flight::finite(force_or_torque) || refuse(what);
  }
  bool refuse(const char* what);  // logs the first refusal; false
  // A gate slot 1 … 38, or nullptr outside it (numgates and currentgate are console fields).
  GameObject* gate_at(int32_t n) const;
  GameObject* gatelight_at(int32_t n) const;

  // Expo table value of a stick command; remembers the index in expovalueindex.
  float expo_lookup(float command);
  // The axis `name` names, read through `axis`, which follows when the name changes.
  float stick(Input::AxisName& axis, const std::string& name);
  // One controller stick through the conditioning and its dead zone.
  float controller_command(Input::AxisName& axis, const std::string& name, bool negate_raw,
                           int32_t inverse, int32_t mul, int32_t trim);

  // The parts of this object the step uses, as found on which object among how many components.
  struct Parts {
    const GameObject* object = nullptr;
    size_t components = 0;
    Rigidbody* body = nullptr;
    std::array<AudioSource*, 4> sources{};  // the first four, in the object's order
    size_t source_count = 0;
  };
  // Found again only when the object has gained a component since.
  const Parts& parts() const {
    const GameObject& self = object();
    return parts_.object == &self && parts_.components == self.components().size() ? parts_
                                                                                   : find_parts();
  }
  const Parts& find_parts() const;
  // Scene helpers; each does nothing when the object or the part it needs is missing.
  Rigidbody* body() const { return parts().body; }
  GameObject* find(std::string_view name) const;
  GameObject* find(const ObjectName& name) const;
  void set_alpha(std::string_view name, float alpha) const;
  void set_alpha(GameObject* target, float alpha) const;
  void set_text(GameObject* target, std::string text) const;
  void set_race_button_label(std::string text) const;
  void play_lamp_sound(size_t index) const;
  int32_t pref(std::string_view key, int32_t default_value) const;
  int32_t pref(const PrefKey& key, int32_t default_value) const;
  void write_pref(std::string_view key, int32_t value) const;
  void write_pref(const PrefKey& key, int32_t value) const;
  float game_clock() const;

  // ---- Fields, in the order of the data model; the two sticks and armed3d are public. ----
 public:
  // The on-screen sticks, set with the scene; read through their "Horizontal" and "Vertical"
  // axes.
  TouchControl* MovementJoystick = nullptr;
  TouchControl* MovementJoystickright = nullptr;

 private:
  float throttlerate = 0;
  float yawrate = 0;
  float cyclicrate = 0;
  float selflevelingmaxangle = 0;  // degrees
  float cameraangle = 0;           // degrees about the camera's x axis
  float camerafov = 0;             // degrees
  float mass = 0;
  float drag = 0;
  float angulardrag = 0;
  float gravity = 0;    // along world −y
  int32_t ceiling = 0;  // world y at and above which no thrust acts
  float deltatid = 0;   // fixed-step length × 60
  int32_t tidsskala = 1;
  float yaw = 0;      // +1 nose right
  float pitch = 0;    // +1 nose down
  float aileron = 0;  // +1 roll left
  std::array<std::string, 4> joystick_spak_namn{"lefthoriz", "leftvert", "righthoriz", "rightvert"};
  std::string lefthoriz;
  std::string leftvert;
  std::string righthoriz;
  std::string rightvert;
  int32_t lefthoriz_inverse = 0;
  int32_t leftvert_inverse = 0;
  int32_t righthoriz_inverse = 0;
  int32_t rightvert_inverse = 0;
  int32_t lefthoriz_mul = 0;  // hundredths, a divisor
  int32_t leftvert_mul = 0;
  int32_t righthoriz_mul = 0;
  int32_t rightvert_mul = 0;
  int32_t lefthoriz_trim = 0;  // hundredths, added
  int32_t leftvert_trim = 0;
  int32_t righthoriz_trim = 0;
  int32_t rightvert_trim = 0;
  int32_t i = 0;
  int32_t diecounter = 0;     // fixed steps until the reload; 0 flying
  int32_t counter = 0;        // controller arming steps
  int32_t racingcounter = 0;  // race sequence step
  int32_t lapcounter = 0;
  int32_t currenttime = 0;  // whole seconds since the start signal
  int32_t lasttime = 0;
  std::string laptimestext;
  GameObject* timerobject = nullptr;
  float racingtimer = 0;  // game clock at the start signal, s
  float lastlaptime = 0;  // game clock at the start of the lap, s
  Vec3 gamm_position{0};
  int32_t numgates = 0;
  int32_t currentgate = 0;
  std::array<GameObject*, kGateSlots> gate{};
  std::array<GameObject*, kGateSlots> gatelight{};
  GameObject* fpvkamera = nullptr;
  std::array<float, flight::kExpoTableLength> expovalue{};
  int32_t expovalueindex = 0;
  float expo_ny = 0.5f;
  float superexpo = 0.5f;
  int32_t deadzone = 0;
  float throttle = 0;
  float oldthrottle = 0;
  bool throttlemoved = false;
  int32_t stabbe = 0;  // 0 self-levelling, 1 acro, 2 3D
  int32_t rates = 0;   // 0 low, 1 high
  float rate = 0;      // (rates + 1) × 0.5

 public:
  // Thrust enable: 1 armed, 0 disarmed (3D mode until the throttle first rises above centre).
  // Also written by the HUD when it selects a flight mode.
  float armed3d = 1;

 private:
  int32_t keyb_input = 0;  // 0 controller, 1 touch sticks, 2 keyboard
  Vec3 musposition{0};
  Vec3 gamlamusposition{0};
  int32_t muscounter = 1;
  float txsize = 15000;
  float tzsize = 15000;
  float txpos = -5000;
  float tzpos = -5000;
  GameObject* kanvasen = nullptr;
  Vec3 ang_vel{0};      // rad/s, world axes
  Vec3 ang_vel_old{0};  // rad/s, world axes

  // Pilots' rate curve and profile state; with the keys absent they change nothing.
  flight::RateSettings pilot_rates_{};
  float quad_drag_ = 0;          // N per (m/s)²
  float thrust_exponent_ = 1;    // thrust ∝ throttle^exponent
  float motor_lag_ = 0;          // s
  float motor_output_ = 0;       // the motors' lagged throttle
  float thrust_throttle_ = 0;    // the throttle the thrust acts with this step
  bool refused_logged_ = false;  // not a game field: the one log line of accept()
  // Not game fields: the keys of every step, each remembering its lookup.
  struct StepKeys {
    PrefKey race{keys::race};
    PrefKey stabilizer{keys::stabilizer};
    PrefKey rates{keys::rates};
    PrefKey throttlezero{keys::throttlezero};
    PrefKey mode_touch{keys::mode_touch};
  };
  StepKeys step_keys_;
  // Not game fields: the axes of every step, each remembering its lookup. The controller's are
  // named by lefthoriz … rightvert.
  struct StepAxes {
    Input::AxisName yaw{"LeftHorizontal"};
    Input::AxisName pitch{"RightVertical"};
    Input::AxisName roll{"RightHorizontal"};
    Input::AxisName lefthoriz{""};
    Input::AxisName leftvert{""};
    Input::AxisName righthoriz{""};
    Input::AxisName rightvert{""};
  };
  StepAxes step_axes_;
  mutable Parts parts_;                 // not a game field
  ObjectName terrain_name_{"Terrain"};  // the play area's, found every step
};

}  // namespace uptilt
