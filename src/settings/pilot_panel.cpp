#include "settings/pilot_panel.h"

#include <cmath>
#include <string>

#include "flight/profile.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image2d.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "prefs/keys.h"
#include "settings/expo_graph.h"
#include "settings/number_format.h"
#include "settings/rate_graph.h"

namespace uptilt::settings {
namespace {

constexpr std::array<std::string_view, 3> kSliderObjects = {"Sliderrate_a", "Sliderrate_b",
                                                            "Sliderrate_c"};

// One number of a curve: its key and default, the slider's range in store units, the label and
// how the stored number is shown (÷ 100 with two decimals, or plain deg/s).
struct CurveNumber {
  std::string_view key;
  int32_t default_value;
  float min;
  float max;
  std::string_view word;
  bool scaled;
};

constexpr std::array<CurveNumber, 3> kBetaflight = {{
    {keys::bf_rcrate, keys::default_bf_rcrate, 1, 255, "RC Rate  ", true},
    {keys::bf_superrate, keys::default_bf_superrate, 0, 99, "Super Rate  ", true},
    {keys::bf_rcexpo, keys::default_bf_rcexpo, 0, 100, "RC Expo  ", true},
}};
constexpr std::array<CurveNumber, 3> kActual = {{
    {keys::actual_center, keys::default_actual_center, 10, 1000, "Center Sensitivity  ", false},
    {keys::actual_maxrate, keys::default_actual_maxrate, 100, 1998, "Max Rate  ", false},
    {keys::actual_expo, keys::default_actual_expo, 0, 100, "Expo  ", true},
}};

const std::array<CurveNumber, 3>* numbers_of(int32_t curve) {
  if (curve == keys::ratecurve_betaflight) return &kBetaflight;
  if (curve == keys::ratecurve_actual) return &kActual;
  return nullptr;
}

std::string_view curve_name(int32_t curve) {
  if (curve == keys::ratecurve_betaflight) return "Betaflight";
  if (curve == keys::ratecurve_actual) return "Actual";
  return "Game";
}

// The view column the open panel takes the place of: hidden meanwhile, so that neither the
// pointer nor the keyboard reaches a control under the panel.
constexpr std::string_view kCoveredObjects[] = {
    "View panel",  "View heading", "button_motionblur", "button_autozoom", "button_groundsound",
    "button_gyro", "button_sbs",   "button_stereo",     "slider_ipd",
};

// A profile button reloads the screen; the panel comes back open.
bool reopen_after_reload = false;

void set_text(GameObject* object, std::string text) {
  if (!object) return;
  Text* t = object->get<Text>();
  if (!t) {
    GameObject* child = object->child("Text");
    if (!child) child = object->child("Slidertext");
    t = child ? child->get<Text>() : nullptr;
  }
  if (t && t->text != text) t->text = std::move(text);
}

}  // namespace

void PilotPanel::awake(Scene& scene) {
  background_ = std::make_shared<Image2D>();
  draw_expo_background(*background_);
  graph_ = std::make_shared<Image2D>(*background_);
  if (GameObject* o = scene.find_any("rategraph_grund"))
    if (auto* image = o->get<Image>()) show_picture(*image, "rategraph_grund", background_);
  if (GameObject* o = scene.find_any("rategraph"))
    if (auto* image = o->get<Image>()) show_picture(*image, "rategraph", graph_);
}

void PilotPanel::start(Scene& scene, Engine& engine) {
  scene_ = &scene;
  panel_ = scene.find_any("Pilot panel");
  for (size_t i = 0; i < sliders_.size(); ++i) {
    GameObject* o = scene.find_any(kSliderObjects[i]);
    sliders_[i] = o ? o->get<Slider>() : nullptr;
  }
  if (!panel_ || !sliders_[0] || !sliders_[1] || !sliders_[2])
    engine.log().error("settings screen: the rates and profile panel is incomplete");
  const int32_t curve = engine.prefs().read(keys::ratecurve, keys::default_ratecurve);
  choose(numbers_of(curve) ? curve : keys::ratecurve_game, engine);
  show(reopen_after_reload);
  reopen_after_reload = false;
}

void PilotPanel::choose(int32_t curve, Engine& engine) {
  curve_ = curve;
  const auto* numbers = numbers_of(curve);
  for (size_t i = 0; i < sliders_.size(); ++i) {
    Slider* s = sliders_[i];
    if (!s) continue;
    s->object().set_active(numbers != nullptr);
    if (!numbers) continue;
    const CurveNumber& n = (*numbers)[i];
    s->min = n.min;
    s->max = n.max;
    s->set_value_without_notify(static_cast<float>(engine.prefs().read(n.key, n.default_value)));
    stored_[i] = s->value();
  }
  if (GameObject* o = scene_ ? scene_->find_any("button_ratecurve") : nullptr)
    set_text(o, "Rate curve: " + std::string(curve_name(curve)));
  const int32_t profile = flight::matching_profile(engine.prefs());
  if (GameObject* o = scene_ ? scene_->find_any("Profile caption") : nullptr)
    set_text(o, profile == keys::flightprofile_racer  ? "Flight profile: 5-inch racer"
                : profile == keys::flightprofile_game ? "Flight profile: Game"
                                                      : "Flight profile: custom");
  write_labels();
  redraw();
}

void PilotPanel::refresh(Engine& engine) {
  const auto* numbers = numbers_of(curve_);
  if (!numbers) return;
  bool changed = false;
  for (size_t i = 0; i < sliders_.size(); ++i) {
    if (!sliders_[i] || sliders_[i]->value() == stored_[i]) continue;
    stored_[i] = sliders_[i]->value();
    engine.prefs().write((*numbers)[i].key, static_cast<int32_t>(std::trunc(stored_[i])));
    changed = true;
  }
  if (!changed) return;
  write_labels();
  redraw();
}

void PilotPanel::write_labels() {
  const auto* numbers = numbers_of(curve_);
  if (!numbers) return;
  for (size_t i = 0; i < sliders_.size(); ++i) {
    if (!sliders_[i]) continue;
    const CurveNumber& n = (*numbers)[i];
    const float v = sliders_[i]->value();
    set_text(&sliders_[i]->object(),
             std::string(n.word) +
                 (n.scaled ? grouped_number(v / 100.0, 2) : grouped_number(v, 0) + " deg/s"));
  }
}

void PilotPanel::redraw() {
  settings_ = {};
  if (const auto* numbers = numbers_of(curve_)) {
    const auto value = [&](size_t i) {
      const float v = sliders_[i] ? std::trunc(sliders_[i]->value()) : 0.0f;
      return (*numbers)[i].scaled ? v / 100.0f : v;
    };
    settings_ = {curve_ == keys::ratecurve_betaflight ? flight::RateCurve::betaflight
                                                      : flight::RateCurve::actual,
                 value(0), value(1), value(2)};
  }
  const float maximum = graph_ && background_ ? draw_rate_graph(*graph_, *background_, settings_)
                                              : rate_curve_maximum(settings_);
  if (GameObject* o = scene_ ? scene_->find_any("rategraph_caption") : nullptr)
    set_text(o, flight::uses_target_rates(settings_)
                    ? "rate against stick:\nmax " + grouped_number(maximum, 0) + " deg/s"
                    : "the game's own rates:\nsee Yaw and Pitch/Roll");
}

void PilotPanel::show(bool open) {
  open_ = open;
  if (panel_) panel_->set_active(open);
  if (scene_)
    for (std::string_view name : kCoveredObjects)
      if (GameObject* o = scene_->find_any(name)) o->set_active(!open);
  if (GameObject* o = scene_ ? scene_->find_any("button_pilot") : nullptr)
    set_text(o, open ? "Hide rates and profile" : "Rates and profile");
}

bool PilotPanel::click(std::string_view id, Engine& engine) {
  if (id == "pilot_panel") {
    show(!open_);
  } else if (id == "ratecurve") {
    const int32_t next = (curve_ + 1) % 3;
    engine.prefs().write(keys::ratecurve, next);
    choose(next, engine);
  } else if (id == "profile_game" || id == "profile_racer") {
    flight::apply_profile(engine.prefs(), id == "profile_racer" ? keys::flightprofile_racer
                                                                : keys::flightprofile_game);
    reopen_after_reload = open_;
    engine.request_reload();
  } else {
    return false;
  }
  return true;
}

}  // namespace uptilt::settings
