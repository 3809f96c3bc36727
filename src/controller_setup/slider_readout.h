#pragma once
// slider_readout: writes "label: value" into the child "Slidertext" of its slider every frame,
// so the calibration screen shows the numbers it will store.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace uptilt {

class slider_readout final : public Component {
  UPTILT_COMPONENT(slider_readout)
 public:
  std::string label;

  void update() override;
  void inspect(Inspector& in) override;

 private:
  int32_t shown_ = 0;
  bool written_ = false;
};

}  // namespace uptilt
