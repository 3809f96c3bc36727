#include "platform/render/camera.h"

#include <array>
#include <string>

namespace uptilt {

namespace {
constexpr std::array<std::string_view, 4> kClearNames = {"sky", "color", "depth", "nothing"};
}  // namespace

std::string_view camera_clear_name(CameraClear clear) {
  return kClearNames[static_cast<size_t>(clear)];
}

std::optional<CameraClear> camera_clear_from_name(std::string_view name) {
  for (size_t i = 0; i < kClearNames.size(); ++i)
    if (kClearNames[i] == name) return static_cast<CameraClear>(i);
  return std::nullopt;
}

void Camera::inspect(Inspector& v) {
  bool on = enabled();
  v.field("enabled", on);
  if (on != enabled()) set_enabled(on);
  v.field("fov", fov);
  v.field("near", near);
  v.field("far", far);
  v.field("orthographic", orthographic);
  v.field("orthographic_size", orthographic_size);
  v.field("rect", rect);
  v.field("depth", depth);
  v.field("motion_blur", motion_blur);
  v.field("hidden_layer", hidden_layer);
  std::string clear_name(camera_clear_name(clear));
  v.field("clear", clear_name);
  if (auto parsed = camera_clear_from_name(clear_name)) clear = *parsed;
  v.field("clear_color", clear_color);
}

}  // namespace uptilt
