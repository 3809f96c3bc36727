#include "controller_setup/kontrollscript.h"

#include <cmath>

#include "controller_setup/screen_objects.h"
#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/input/input.h"
#include "platform/ui/widget_edits.h"

namespace uptilt {

using controller_setup::kAxisCount;
using controller_setup::kCountdownFrames;
using controller_setup::kMotionToQualify;

namespace {

constexpr int kFirstValuesFrame = 22;
constexpr int kGatherFromFrame = 23;
constexpr int kMenuScene = 0;
constexpr int32_t kScaleFloor = 50;
constexpr float kGreyUnlit = 0.25882354f;  // 66/255
constexpr Vec4 kChosenGreen{0.17254902f, 0.3882353f, 0.17254902f, 1};

std::string label_name(int n) {
  return "Text" + std::to_string(n);
}

}  // namespace

void kontrollscript::inspect(Inspector& in) {
  in.field("spaknummer", spaknummer);
  in.field("bild", std::span<std::string>(bild));
  in.field("joystick_spak_namn", std::span<std::string>(joystick_spak_namn));
  in.field("paus", paus);
  in.field("xpos", xpos);
  in.field("oldxpos", std::span<float>(oldxpos));
  in.field("dx", std::span<float>(dx));
  in.field("xpos_max", xpos_max);
  in.field("objekt_xpos_max", objekt_xpos_max);
  in.field("objekt_max_axisnummer", objekt_max_axisnummer);
  in.field("inverterat", inverterat);
  in.field("objekt_xpos_invertera", objekt_xpos_invertera);
  in.field("wait_a_while", wait_a_while);
}

bool kontrollscript::invoke(std::string_view operation, std::span<const std::string> args,
                            std::string& error) {
  if (operation == "ClickButton") {
    // The scene's button may pass its identifier; the press ignores it.
    if (args.size() > 1) {
      error = "kontrollscript.ClickButton takes no identifier";
      return false;
    }
    ClickButton();
    return true;
  }
  return Component::invoke(operation, args, error);
}

float kontrollscript::axis(int n) const {
  return engine().input().axis(controller_setup::axis_name(n));
}

void kontrollscript::start() {
  controller_setup::place(scene(), "Textlinje 1", {-190, -166, 0});
  controller_setup::place(scene(), "Textlinje 2", {-190, -254, 0});
  pictures_.start(scene(), bild);
  for (int n = 1; n <= kAxisCount; ++n) labels_[n] = scene().find(label_name(n));
}

void kontrollscript::update() {
  const bool connected = engine().input().joystick_connected();
  ++wait_a_while;
  if (wait_a_while == kFirstValuesFrame)
    for (int n = 1; n <= kAxisCount; ++n) oldxpos[n] = axis(n);
  if (wait_a_while >= kGatherFromFrame) {
    for (int n = kAxisCount; n >= 1; --n) {
      const float v = axis(n);
      xpos = v;
      if (connected) dx[n] += controller_setup::frame_motion(oldxpos[n], v);
      oldxpos[n] = v;
      GameObject* label = labels_[n];
      if (!label) continue;
      label->set_local_position({20.0f * static_cast<float>(n) - 210.0f, 40.0f * v - 210.0f, 0});
      if (n != objekt_max_axisnummer) {
        const float g =
            controller_setup::axis_lit(v, dx[n]) ? controller_setup::kGreyDim : kGreyUnlit;
        ui::set_text_color(label, {g, g, g, 1});
      }
    }
  }
  if (paus > 0) {
    --paus;
    if (paus == 1) engine().request_load(kMenuScene);
  }
}

void kontrollscript::ClickButton() {
  if (paus > 0) return;
  if (!engine().input().joystick_connected()) return;
  if (spaknummer < 0 || spaknummer > 3) return;  // only a step set from outside gets here
  pictures_.show_after_press(scene(), bild, spaknummer);
  xpos_max = 0;
  for (int n = kAxisCount; n >= 1; --n) {
    const float v = axis(n);
    const float a = std::fabs(v);
    inverterat = v < 0;
    if (a >= xpos_max && dx[n] > kMotionToQualify) {
      objekt_max_axisnummer = n;
      objekt_xpos_invertera = inverterat ? 1 : 0;
      xpos_max = a;
      objekt_xpos_max = a;
    }
  }
  dx.fill(0);
  // The previous choice is kept: a press without motion repeats it for this stick.
  if (objekt_max_axisnummer == 0) return;
  const std::string& s = joystick_spak_namn[static_cast<size_t>(spaknummer)];
  controller_setup::store_mapping(engine().prefs(), s, objekt_max_axisnummer, objekt_xpos_invertera,
                                  controller_setup::assigned_scale(objekt_xpos_max, kScaleFloor));
  ui::set_text_color(labels_[objekt_max_axisnummer], kChosenGreen);
  ++spaknummer;
  if (spaknummer > 3) {
    controller_setup::set_active(scene(), "Button", false);
    paus = kCountdownFrames;
  }
}

}  // namespace uptilt
