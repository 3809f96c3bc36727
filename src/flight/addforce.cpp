#include "flight/addforce.h"

#include <span>

#include "flight/flight_math.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"

namespace uptilt {

void addforce::inspect(Inspector& in) {
  in.field("MovementJoystick", MovementJoystick);
  in.field("MovementJoystickright", MovementJoystickright);
  in.field("throttlerate", throttlerate);
  in.field("yawrate", yawrate);
  in.field("cyclicrate", cyclicrate);
  in.field("selflevelingmaxangle", selflevelingmaxangle);
  in.field("cameraangle", cameraangle);
  in.field("camerafov", camerafov);
  in.field("mass", mass);
  in.field("drag", drag);
  in.field("angulardrag", angulardrag);
  in.field("gravity", gravity);
  in.field("ceiling", ceiling);
  in.field("deltatid", deltatid);
  in.field("tidsskala", tidsskala);
  in.field("yaw", yaw);
  in.field("pitch", pitch);
  in.field("aileron", aileron);
  in.field("joystick_spak_namn", std::span<std::string>(joystick_spak_namn));
  in.field("lefthoriz", lefthoriz);
  in.field("leftvert", leftvert);
  in.field("righthoriz", righthoriz);
  in.field("rightvert", rightvert);
  in.field("lefthoriz_inverse", lefthoriz_inverse);
  in.field("leftvert_inverse", leftvert_inverse);
  in.field("righthoriz_inverse", righthoriz_inverse);
  in.field("rightvert_inverse", rightvert_inverse);
  in.field("lefthoriz_mul", lefthoriz_mul);
  in.field("leftvert_mul", leftvert_mul);
  in.field("righthoriz_mul", righthoriz_mul);
  in.field("rightvert_mul", rightvert_mul);
  in.field("lefthoriz_trim", lefthoriz_trim);
  in.field("leftvert_trim", leftvert_trim);
  in.field("righthoriz_trim", righthoriz_trim);
  in.field("rightvert_trim", rightvert_trim);
  in.field("i", i);
  in.field("diecounter", diecounter);
  in.field("counter", counter);
  in.field("racingcounter", racingcounter);
  in.field("lapcounter", lapcounter);
  in.field("currenttime", currenttime);
  in.field("lasttime", lasttime);
  in.field("laptimestext", laptimestext);
  in.field("timerobject", timerobject);
  in.field("racingtimer", racingtimer);
  in.field("lastlaptime", lastlaptime);
  in.field("gamm_position", gamm_position);
  in.field("numgates", numgates);
  in.field("currentgate", currentgate);
  in.field("gate", std::span<GameObject*>(gate));
  in.field("gatelight", std::span<GameObject*>(gatelight));
  in.field("fpvkamera", fpvkamera);
  in.field("expovalue", std::span<float>(expovalue));
  in.field("expovalueindex", expovalueindex);
  in.field("expo_ny", expo_ny);
  in.field("superexpo", superexpo);
  in.field("deadzone", deadzone);
  in.field("throttle", throttle);
  in.field("oldthrottle", oldthrottle);
  in.field("throttlemoved", throttlemoved);
  in.field("stabbe", stabbe);
  in.field("rates", rates);
  in.field("rate", rate);
  in.field("armed3d", armed3d);
  in.field("keyb_input", keyb_input);
  in.field("musposition", musposition);
  in.field("gamlamusposition", gamlamusposition);
  in.field("muscounter", muscounter);
  in.field("txsize", txsize);
  in.field("tzsize", tzsize);
  in.field("txpos", txpos);
  in.field("tzpos", tzpos);
  in.field("kanvasen", kanvasen);
  in.field("ang_vel", ang_vel);
  in.field("ang_vel_old", ang_vel_old);
}

bool addforce::invoke(std::string_view operation, std::span<const std::string> args,
                      std::string& error) {
  if (!args.empty()) {
    error = std::string("addforce.") + std::string(operation) + " takes no arguments";
    return false;
  }
  if (operation == "die") {
    die();
  } else if (operation == "race") {
    race();
  } else if (operation == "detectgates") {
    detectgates();
  } else if (operation == "precalculate_expo") {
    precalculate_expo();
  } else {
    return Component::invoke(operation, args, error);
  }
  return true;
}

const addforce::Parts& addforce::find_parts() const {
  // Components are only ever added to an object, so what was first among as many components
  // as at the last search still is. A clone remembers the original's object: it searches.
  const GameObject& self = object();
  const auto& components = self.components();
  parts_ = {&self, components.size(), self.get<Rigidbody>()};
  for (const auto& c : components)
    if (auto* source = component_cast<AudioSource>(c.get());
        source && parts_.source_count < parts_.sources.size())
      parts_.sources[parts_.source_count++] = source;
  return parts_;
}

GameObject* addforce::find(std::string_view name) const {
  return scene().find(name);
}

GameObject* addforce::find(const ObjectName& name) const {
  return scene().find(name);
}

void addforce::set_alpha(GameObject* target, float alpha) const {
  if (!target) return;
  if (auto* group = target->get<CanvasGroup>()) group->alpha = alpha;
}

void addforce::set_alpha(std::string_view name, float alpha) const {
  set_alpha(find(name), alpha);
}

void addforce::set_text(GameObject* target, std::string text) const {
  if (!target) return;
  if (auto* label = target->get<Text>()) label->text = std::move(text);
}

void addforce::set_race_button_label(std::string text) const {
  if (GameObject* button = find("Racebutton")) set_text(button->child("Text"), std::move(text));
}

void addforce::play_lamp_sound(size_t index) const {
  GameObject* lamp_sound = find("Lampa_ljud");
  if (!lamp_sound) return;
  const auto sources = audio_sources(*lamp_sound);
  if (index < sources.size()) sources[index]->play();
}

int32_t addforce::pref(std::string_view key, int32_t default_value) const {
  return engine().prefs().read(key, default_value);
}

int32_t addforce::pref(const PrefKey& key, int32_t default_value) const {
  return engine().prefs().read(key, default_value);
}

void addforce::write_pref(std::string_view key, int32_t value) const {
  engine().prefs().write(key, value);
}

void addforce::write_pref(const PrefKey& key, int32_t value) const {
  engine().prefs().write(key, value);
}

bool addforce::refuse(const char* what) {
  if (!refused_logged_) {
    refused_logged_ = true;
    engine().log().warning(std::string("addforce: refused a non-finite ") + what +
                           " (the settings or sticks gave no finite value)");
  }
  return false;
}

GameObject* addforce::gate_at(int32_t n) const {
  return n >= 1 && n < kGateSlots ? gate[static_cast<size_t>(n)] : nullptr;
}

GameObject* addforce::gatelight_at(int32_t n) const {
  return n >= 1 && n < kGateSlots ? gatelight[static_cast<size_t>(n)] : nullptr;
}

float addforce::game_clock() const {
  return engine().time().time();
}

}  // namespace uptilt
