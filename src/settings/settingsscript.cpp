#include "settings/settingsscript.h"

#include <array>
#include <cmath>

#include "flight/flight_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/engine/operation_calls.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image2d.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/widget_edits.h"
#include "settings/expo_graph.h"
#include "settings/number_format.h"
#include "settings/presets.h"

namespace uptilt {

using namespace settings;

namespace {

constexpr float kMaxAngularVelocity = 55;  // rad/s, as in flight
constexpr float kStepLength = 0.02f;       // s
constexpr float kStepsPerSecondScale = 60;
// Radians per second to the degrees per second the readouts show; the screen's own rounding.
constexpr float kDegreesPerRadian = 57.3f;

std::shared_ptr<Image2D> picture_of(GameObject* object) {
  Image* image = object ? object->get<Image>() : nullptr;
  return image ? image->texture : nullptr;
}

// Every object the screen's rules name; the screen works without any of them, but says so.
constexpr std::string_view kRequiredObjects[] = {
    "qav250_yaw",     "qav250_cyclic",     "fpvkamera",       "expograf_grund",
    "expograf",       "button_motionblur", "button_autozoom", "button_groundsound",
    "button_sbs",     "button_gyro",       "button_stereo",   "button_sbs_stretched",
    "back",           "resettodefault",    "preset_snappy",   "preset_snappy2",
    "preset_snappy3", "user_a_load",       "user_a_save",     "user_b_load",
    "user_b_save",
};

std::string n(float value, int decimals) {
  return grouped_number(static_cast<double>(value), decimals);
}

}  // namespace

void settingsscript::inspect(Inspector& in) {
  in.field("quad_yaw", quad_yaw);
  in.field("quad_cyclic", quad_cyclic);
  in.field("deltatid", deltatid);
  in.field("tidsskala", tidsskala);
  in.field("current_expo_ny", current_expo_ny);
  in.field("current_superexpo", current_superexpo);
  in.field("last_expo_ny", last_expo_ny);
  in.field("last_superexpo", last_superexpo);
  in.field("expo_drawings", expo_drawings);
  in.field("focus", focus);
}

void settingsscript::awake() {
  // The empty graph is made here, the one picture of this screen that is not a shape.
  auto background = std::make_shared<Image2D>();
  draw_expo_background(*background);
  auto graph = std::make_shared<Image2D>(*background);
  ui::show_picture(scene(), "expograf_grund", "expograf_grund", background);
  ui::show_picture(scene(), "expograf", "expograf", graph);
  pilot_.awake(scene());
}

void settingsscript::start() {
  std::string missing;
  for (size_t i = 0; i < kSliders; ++i) {
    GameObject* o = scene().find(kSliderKeys[i].object);
    sliders_[i] = o ? o->get<Slider>() : nullptr;
    if (!sliders_[i]) missing += " \"" + std::string(kSliderKeys[i].object) + "\"";
  }
  for (std::string_view name : kRequiredObjects)
    if (!scene().find(name)) missing += " \"" + std::string(name) + "\"";
  if (!missing.empty()) engine().log().error("settings screen: missing" + missing);

  // The stretched side-by-side button leaves the screen for good, before anything else.
  if (GameObject* stretched = scene().find("button_sbs_stretched"))
    stretched->set_position(stretched->position() + stretched->rotation() * Vec3{10000, 1, 1});

  // Sliders from the store; the graph's amounts as the sliders hold them after their own range
  // limits.
  for (size_t i = 0; i < kFlightSliders; ++i)
    if (Slider* s = slider(i))
      s->set_value(static_cast<float>(pref(kSliderKeys[i].key, kSliderKeys[i].default_value)));
  current_expo_ny = slider_value(kExpo) / 100.0f;
  current_superexpo = slider_value(kSuperexpo) / 100.0f;
  if (Slider* s = slider(kIpd))
    s->set_value(static_cast<float>(pref(kSliderKeys[kIpd].key, kSliderKeys[kIpd].default_value)));

  // The demonstration quads spin like the flying quad, weightless.
  quad_yaw = scene().find("qav250_yaw");
  quad_cyclic = scene().find("qav250_cyclic");
  engine().time().set_time_scale(1);
  engine().time().set_fixed_delta_time(kStepLength);
  tidsskala = 1;
  for (GameObject* quad : {quad_yaw, quad_cyclic})
    if (auto* rb = quad ? quad->get<Rigidbody>() : nullptr) {
      rb->set_continuous(true);
      rb->set_max_angular_velocity(kMaxAngularVelocity);
    }
  if (auto* world = scene().module<PhysicsWorld>()) world->set_gravity(Vec3{0});

  // Toggle labels, then the graph.
  update_motionblurbutton();
  update_autozoombutton();
  update_groundsoundbutton();
  update_sbsbutton();
  update_gyrobutton();
  update_stereobutton();
  update_sbs_stretchedbutton();
  rita_expo_graf();

  pilot_.start(scene(), engine());
  if (GameObject* canvas = scene().find("Canvas")) focus_.start(*canvas, scene().find("Focus"));
}

void settingsscript::fixed_update() {
  // tidsskala 1 selects the step scale of 60 steps a second.
  deltatid = engine().time().delta_time() * kStepsPerSecondScale;

  const float yaw = slider_value(kYaw);
  const float cyclic = slider_value(kCyclic);
  const float mass = slider_value(kMass) / 100.0f;
  const float drag = slider_value(kDrag) / 100.0f;
  const float angular_drag = slider_value(kAngularDrag) / 100.0f;

  last_expo_ny = current_expo_ny;
  last_superexpo = current_superexpo;
  current_expo_ny = slider_value(kExpo) / 100.0f;
  current_superexpo = slider_value(kSuperexpo) / 100.0f;
  if (last_expo_ny != current_expo_ny || last_superexpo != current_superexpo) rita_expo_graf();

  float yaw_rate = 0;
  if (auto* rb = quad_yaw ? quad_yaw->get<Rigidbody>() : nullptr) {
    rb->set_mass(mass);
    rb->set_drag(drag);
    rb->set_angular_drag(angular_drag);
    rb->add_relative_torque({0, yaw / 100.0f * deltatid * flight::kYawTorqueScale, 0});
    yaw_rate = rb->angular_velocity().y * kDegreesPerRadian;
  }
  float roll_rate = 0;
  if (auto* rb = quad_cyclic ? quad_cyclic->get<Rigidbody>() : nullptr) {
    rb->set_mass(mass);
    rb->set_drag(drag);
    rb->set_angular_drag(angular_drag);
    rb->add_relative_torque({0, 0, cyclic / 100.0f * flight::kCyclicTorqueScale * deltatid});
    roll_rate = rb->angular_velocity().z * kDegreesPerRadian;
  }

  if (GameObject* camera = scene().find("fpvkamera"))
    camera->set_euler({0, 0, slider_value(kCameraAngle) / -100.0f});

  write_labels(yaw_rate, roll_rate);
  pilot_.refresh(engine());
}

void settingsscript::write_labels(float yaw_rate, float roll_rate) {
  struct Label {
    const char* word;
    float value;
    int decimals;
    const char* unit;
  };
  const std::array<Label, kFlightSliders> labels = {{
      {"Throttle  ", slider_value(kThrottle) / 100.0f, 0, ""},
      {"Yaw  ", yaw_rate, 0, " deg/s"},
      {"Pitch/Roll  ", roll_rate, 0, " deg/s"},
      {"Self-Leveling Max Angle  ", slider_value(kSelfLeveling), 0, ""},
      {"Angle  ", slider_value(kCameraAngle) / -100.0f + 360.0f, 0, ""},
      {"FOV  ", slider_value(kCameraFov) / 100.0f, 0, ""},
      {"Mass  ", slider_value(kMass) / 100.0f, 2, ""},
      {"Drag  ", slider_value(kDrag) / 100.0f, 1, ""},
      {"Angular Drag  ", slider_value(kAngularDrag) / 100.0f, 1, ""},
      {"Gravity  ", slider_value(kGravity) / 100.0f, 0, ""},
      {"Expo  ", current_expo_ny, 2, ""},
      {"Superexpo  ", current_superexpo, 2, ""},
  }};
  for (size_t i = 0; i < kFlightSliders; ++i) {
    // A label is formatted only when its number changed: the steady screen allocates nothing.
    if (labels[i].value == shown_[i]) continue;
    Slider* s = slider(i);
    GameObject* label = s ? s->object().child("Slidertext") : nullptr;
    auto* text = label ? label->get<Text>() : nullptr;
    if (!text) continue;
    text->text = labels[i].word + n(labels[i].value, labels[i].decimals) + labels[i].unit;
    shown_[i] = labels[i].value;
  }
}

void settingsscript::update() {
  if (engine().input().key_down(Key::escape)) {
    ClickButton("back");
    return;
  }
  focus_.update(engine());
  const GameObject* focused = focus_.focused();
  focus = focused ? focused->name() : std::string();
}

void settingsscript::rita_expo_graf() {
  grund_expotextur = picture_of(scene().find("expograf_grund"));
  expotextur = picture_of(scene().find("expograf"));
  if (!grund_expotextur || !expotextur) return;
  draw_expo_graph(*expotextur, *grund_expotextur, current_expo_ny, current_superexpo);
  ++expo_drawings;
}

void settingsscript::ClickButton(std::string_view buttonID) {
  // Independent tests in this order; identifiers are distinct, so at most one acts.
  if (buttonID == "back") back();
  for (const Preset& preset : kPresets)
    if (buttonID == preset.id) apply_preset(preset.values);
  if (buttonID == "user_a_load") load_user_slot(keys::UserSlot::a);
  if (buttonID == "user_a_save") save_user_slot(keys::UserSlot::a);
  if (buttonID == "user_b_load") load_user_slot(keys::UserSlot::b);
  if (buttonID == "user_b_save") save_user_slot(keys::UserSlot::b);
  click_toggle(buttonID);
  pilot_.click(buttonID, engine());
}

void settingsscript::back() {
  for (size_t i = 0; i < kSliders; ++i)
    write_pref(kSliderKeys[i].key, static_cast<int32_t>(std::trunc(slider_value(i))));
  std::string error;
  // Nothing is lost when the disk refuses: the store keeps every key and writes again at quit.
  if (!engine().prefs().flush(&error)) engine().log().warning("settings not saved: " + error);
  engine().request_load(0);
}

bool settingsscript::invoke(std::string_view operation, std::span<const std::string> args,
                            std::string& error) {
  if (operation == "ClickButton")
    return click_with_identifier(*this, &settingsscript::ClickButton, args, error);
  static constexpr std::array<NamedAction<settingsscript>, 8> kActions = {{
      {"rita_expo_graf", &settingsscript::rita_expo_graf},
      {"update_motionblurbutton", &settingsscript::update_motionblurbutton},
      {"update_autozoombutton", &settingsscript::update_autozoombutton},
      {"update_groundsoundbutton", &settingsscript::update_groundsoundbutton},
      {"update_sbsbutton", &settingsscript::update_sbsbutton},
      {"update_gyrobutton", &settingsscript::update_gyrobutton},
      {"update_stereobutton", &settingsscript::update_stereobutton},
      {"update_sbs_stretchedbutton", &settingsscript::update_sbs_stretchedbutton},
  }};
  return invoke_action(*this, kActions, operation, args, error);
}

Slider* settingsscript::slider(size_t index) const {
  return index < kSliders ? sliders_[index] : nullptr;
}

float settingsscript::slider_value(size_t index) const {
  const Slider* s = slider(index);
  return s ? s->value() : 0.0f;
}

int32_t settingsscript::pref(std::string_view key, int32_t default_value) const {
  return engine().prefs().read(key, default_value);
}

void settingsscript::write_pref(std::string_view key, int32_t value) const {
  engine().prefs().write(key, value);
}

}  // namespace uptilt
