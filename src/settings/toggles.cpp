// The view and sound toggles: each writes its key at once, and its label tells the key's state.
// "stereo" and "sbs_stretched" act only while side-by-side view is on; their controls and the
// eye-separation slider are transparent while it is off.

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widget_edits.h"
#include "prefs/keys.h"
#include "settings/settingsscript.h"

namespace uptilt {
namespace {

using settings::ToggleOption;

constexpr ToggleOption kMotionblur{keys::motionblur, keys::default_motionblur, "button_motionblur",
                                   "Motion blur is on", "Motion blur is off"};
constexpr ToggleOption kAutozoom{keys::autozoom, keys::default_autozoom, "button_autozoom",
                                 "LOS autozoom is on", "LOS autozoom is off"};
constexpr ToggleOption kGroundsound{keys::groundsound, keys::default_groundsound,
                                    "button_groundsound", "FPV ground sound is on",
                                    "FPV cockpit sound is on"};
constexpr ToggleOption kSbs{keys::sbs, keys::default_sbs, "button_sbs", "Side-by-side view is on",
                            "Side-by-side view is off"};
constexpr ToggleOption kGyro{keys::gyro, keys::default_gyro, "button_gyro",
                             "LOS gyro headtracking on", "LOS headtracking off"};
constexpr ToggleOption kStereo{keys::stereo, keys::default_stereo, "button_stereo",
                               "Stereoscopic SBS FPV on", "Stereoscopic SBS FPV off"};

// Shown and hidden with side-by-side view, in this order.
constexpr std::string_view kSbsDependents[] = {"button_stereo", "slider_ipd",
                                               "button_sbs_stretched"};

}  // namespace

void settingsscript::refresh_option(const ToggleOption& o) {
  ui::set_label(scene(), o.button,
                std::string(keys::flag_on(pref(o.key, o.default_value)) ? o.on_text : o.off_text));
}

void settingsscript::update_motionblurbutton() {
  refresh_option(kMotionblur);
}
void settingsscript::update_autozoombutton() {
  refresh_option(kAutozoom);
}
void settingsscript::update_groundsoundbutton() {
  refresh_option(kGroundsound);
}
void settingsscript::update_gyrobutton() {
  refresh_option(kGyro);
}
void settingsscript::update_stereobutton() {
  refresh_option(kStereo);
}

void settingsscript::update_sbsbutton() {
  refresh_option(kSbs);
  const float alpha = keys::flag_on(pref(keys::sbs, keys::default_sbs)) ? 1.0f : 0.0f;
  for (std::string_view dependent : kSbsDependents) ui::set_alpha(scene(), dependent, alpha);
}

void settingsscript::update_sbs_stretchedbutton() {
  write_pref(keys::sbs_stretched, 0);
  ui::set_label(scene(), "button_sbs_stretched", "");
}

void settingsscript::click_toggle(std::string_view buttonID) {
  struct Toggle {
    std::string_view key;
    int32_t default_value;
    void (settingsscript::*refresh)();
    bool needs_sbs;  // acts only while side-by-side view is on
  };
  static constexpr Toggle kToggles[] = {
      {keys::motionblur, keys::default_motionblur, &settingsscript::update_motionblurbutton, false},
      {keys::autozoom, keys::default_autozoom, &settingsscript::update_autozoombutton, false},
      {keys::groundsound, keys::default_groundsound, &settingsscript::update_groundsoundbutton,
       false},
      {keys::sbs, keys::default_sbs, &settingsscript::update_sbsbutton, false},
      {keys::gyro, keys::default_gyro, &settingsscript::update_gyrobutton, false},
      {keys::stereo, keys::default_stereo, &settingsscript::update_stereobutton, true},
      {keys::sbs_stretched, keys::default_sbs_stretched,
       &settingsscript::update_sbs_stretchedbutton, true},
  };
  // Read before any flip: the identifiers are distinct, so at most one entry acts.
  const bool sbs_on = keys::flag_on(pref(keys::sbs, keys::default_sbs));
  for (const Toggle& t : kToggles) {
    if (buttonID != t.key || (t.needs_sbs && !sbs_on)) continue;
    write_pref(t.key, keys::toggled(pref(t.key, t.default_value)));
    (this->*t.refresh)();
  }
}

}  // namespace uptilt
