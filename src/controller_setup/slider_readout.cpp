#include "controller_setup/slider_readout.h"

#include "controller_setup/axis_rules.h"
#include "platform/engine/inspector.h"
#include "platform/engine/object.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget_edits.h"

namespace uptilt {

void slider_readout::update() {
  const auto* slider = object().get<Slider>();
  if (!slider) return;
  // Written only when the number changes: a still slider costs no text each frame.
  const int32_t v = controller_setup::truncate_to_int(slider->value());
  if (written_ && v == shown_) return;
  shown_ = v;
  written_ = true;
  ui::set_text(object().child("Slidertext"), label + ": " + std::to_string(v));
}

void slider_readout::inspect(Inspector& in) {
  in.field("label", label);
}

}  // namespace uptilt
