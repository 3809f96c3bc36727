// The timed gate race: gate detection at start-up, the start sequence and race clock in the
// flight step, gate passes on trigger entry, and the abort reset. The race state itself lives in
// the preference "race", so it survives the reload with which every race begins.

#include <string>

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

constexpr const char* kLamps[] = {"Lampa 1", "Lampa 2", "Lampa 3", "Lampa 4", "Lampa 5"};
constexpr float kLampLit = 1;
constexpr float kLampDim = 0.2f;

// Sequence steps, 50 per second.
constexpr int32_t kStartSignal = 90;         // "GO!", 1.80 s after the first step
constexpr int32_t kRestRecorded = 20;        // the false-start reference position
constexpr int32_t kLampsOut = 151;           // the clock takes over the "Timer" from here
constexpr double kFalseStartDistance = 0.8;  // m from the step-20 position

// "Lampa_ljud" sources.
constexpr size_t kBeep = 0;
constexpr size_t kStartBeep = 1;
constexpr size_t kFalseStartSound = 2;
constexpr size_t kGateSound = 3;
constexpr size_t kFinishSound = 4;

std::string gate_name(int32_t number) {
  return "Gate " + std::to_string(number);
}

void show(GameObject* object, bool active) {
  if (object) object->set_active(active);
}

}  // namespace

void addforce::detectgates() {
  numgates = 0;
  for (int32_t k = 1; k < kGateSlots; ++k) {
    GameObject* found = find(gate_name(k));
    if (!found) continue;
    ++numgates;
    found->set_name(gate_name(numgates));
    gate[static_cast<size_t>(numgates)] = found;
  }
  for (int32_t n = 1; n <= numgates; ++n) {
    GameObject* g = gate[static_cast<size_t>(n)];
    GameObject* light = g->children().empty() ? nullptr : g->children().front();
    gatelight[static_cast<size_t>(n)] = light;
    show(light, false);
    show(g, false);
  }
}

void addforce::race() {
  racingcounter = flight::count_up(racingcounter);
  const int32_t c = racingcounter;
  const float now = game_clock();
  currenttime = flight::whole_seconds(now - racingtimer);
  if (c >= kLampsOut && currenttime != lasttime) set_text(timerobject, std::to_string(currenttime));
  lasttime = flight::whole_seconds(now - racingtimer);
  if (c > kLampsOut) return;

  if (c == 1) {
    set_race_button_label("Abort Race");
    set_text(timerobject, "Get ready");
    for (const char* lamp : kLamps) set_alpha(lamp, kLampDim);
    set_alpha(kanvasen, 1);
  }
  if (c == kLampsOut) {
    for (const char* lamp : kLamps) set_alpha(lamp, 0);
    lasttime = 0;
  }
  if (c == 1 || c == 30 || c == 60) play_lamp_sound(kBeep);
  if (c == kStartSignal) {
    set_text(timerobject, "GO!");
    play_lamp_sound(kStartBeep);
  }

  if (c >= 1 && c <= 29) set_alpha(kLamps[0], kLampLit);
  if (c >= 31 && c <= 59) {
    set_alpha(kLamps[0], kLampDim);
    set_alpha(kLamps[1], kLampLit);
  }
  if (c >= 61 && c <= 89) {
    set_alpha(kLamps[1], kLampDim);
    set_alpha(kLamps[2], kLampLit);
  }
  if (c >= 91 && c <= 119) {
    set_alpha(kLamps[2], kLampDim);
    set_alpha(kLamps[3], kLampLit);
  }

  if (c == kStartSignal) {
    racingtimer = now;
    lastlaptime = now;
    lapcounter = 0;
    currentgate = 1;
    show(gatelight_at(1), true);
    show(gate_at(1), true);
  }
  if (c == kRestRecorded) gamm_position = object().position();
  if (c >= kRestRecorded + 1 && c <= kStartSignal - 1 &&
      static_cast<double>(glm::distance(object().position(), gamm_position)) >
          kFalseStartDistance) {
    set_text(timerobject, "False start");
    play_lamp_sound(kFalseStartSound);
    for (int lamp = 0; lamp < 4; ++lamp) set_alpha(kLamps[lamp], kLampDim);
    set_alpha(kLamps[4], kLampLit);
    write_pref(keys::race, keys::race_abort);
  }
}

void addforce::on_trigger_enter(GameObject& trigger) {
  if (pref(keys::race, keys::default_race) == keys::race_none) return;
  GameObject* shown_gate = gate_at(currentgate);
  if (shown_gate == nullptr || &trigger != shown_gate) return;
  // Passed backwards: the gate stays shown. A body practically at rest counts either way.
  const Rigidbody* rb = body();
  const Vec3 velocity = rb ? rb->velocity() : Vec3{0};
  if (flight::angle_degrees(velocity, shown_gate->forward()) > 90.0f) return;

  show(gatelight_at(currentgate), false);
  show(shown_gate, false);
  if (currentgate == numgates) {
    ++lapcounter;
    const float now = game_clock();
    if (pref(keys::laps, keys::default_laps) >= 2) {
      laptimestext +=
          "Lap " + std::to_string(lapcounter) + ": " + flight::fixed2(now - lastlaptime) + "s\r\n";
      if (GameObject* list = find("laptimes")) set_text(list, laptimestext);
    }
    lastlaptime = now;
    if (lapcounter == pref(keys::laps, keys::default_laps)) {
      play_lamp_sound(kFinishSound);
      set_text(timerobject, "Time: " + flight::fixed2(now - racingtimer) + "s");
      set_race_button_label("Timed Race");
      write_pref(keys::race, keys::race_none);
      muscounter = 0;
      return;
    }
    currentgate = 0;
  }
  play_lamp_sound(kGateSound);
  ++currentgate;
  show(gatelight_at(currentgate), true);
  show(gate_at(currentgate), true);
}

void addforce::race_reset() {
  set_race_button_label("Timed Race");
  if (GameObject* list = find("laptimes")) set_text(list, "");
  laptimestext.clear();
  write_pref(keys::race, keys::race_none);
  // numgates can be set from the console; the slots end at 38.
  for (int32_t n = 1; n <= numgates && n < kGateSlots; ++n) {
    show(gatelight_at(n), false);
    show(gate_at(n), false);
  }
  muscounter = 0;
}

}  // namespace uptilt
