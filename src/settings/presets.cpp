// Presets, reset and the two user slots: the twelve flight parameters replaced at once. A
// preset or a slot load writes the keys and reloads the screen, whose set-up then shows them;
// a slot save writes only the slot's keys. None of them flushes; "back" does.

#include <cmath>

#include "platform/engine/engine.h"
#include "prefs/keys.h"
#include "settings/settingsscript.h"

namespace uptilt {

using namespace settings;

void settingsscript::apply_preset(std::span<const int32_t> values) {
  for (size_t i = 0; i < kFlightSliders && i < values.size(); ++i)
    write_pref(kSliderKeys[i].key, values[i]);
  engine().request_reload();
}

void settingsscript::load_user_slot(keys::UserSlot slot) {
  for (size_t i = 0; i < kFlightSliders; ++i)
    write_pref(kSliderKeys[i].key,
               pref(keys::user_slot_key(slot, kSliderKeys[i].key), kSliderKeys[i].default_value));
  engine().request_reload();
}

void settingsscript::save_user_slot(keys::UserSlot slot) {
  for (size_t i = 0; i < kFlightSliders; ++i)
    write_pref(keys::user_slot_key(slot, kSliderKeys[i].key),
               static_cast<int32_t>(std::trunc(slider_value(i))));
}

}  // namespace uptilt
