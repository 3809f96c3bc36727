#pragma once
// A camera's settings. The render backend draws the enabled cameras of active objects in
// rising depth, each into its viewport rectangle, looking along its object's z axis.

#include <optional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

// What a camera clears its viewport to before drawing.
enum class CameraClear : uint8_t {
  sky,      // the sky, then depth
  color,    // clear_color, then depth
  depth,    // depth only: draws over the cameras before it (overlays)
  nothing,  // keeps colour and depth
};

std::string_view camera_clear_name(CameraClear clear);
std::optional<CameraClear> camera_clear_from_name(std::string_view name);

class Camera final : public Component {
  UPTILT_COMPONENT(Camera)
 public:
  float fov = 60;     // vertical field of view, degrees (perspective)
  float near = 0.3f;  // clip distances, metres
  float far = 1000;
  bool orthographic = false;
  float orthographic_size = 5;  // half the view's height, metres (orthographic)
  Vec4 rect{0, 0, 1, 1};        // viewport x, y, width, height as fractions of the screen,
                                // (0, 0) its bottom left
  float depth = 0;              // draw order: lower first
  bool motion_blur = false;     // the per-camera motion-blur post effect
  // Mesh renderers of this layer are not drawn by this camera (a quad's own props in its FPV
  // view); −1 draws every layer. Shadows are cast by every layer.
  int32_t hidden_layer = -1;
  CameraClear clear = CameraClear::sky;
  Vec4 clear_color{0.19f, 0.30f, 0.47f, 1};  // RGBA, 0 … 1

  // Lists "enabled" (the component's own flag) with the fields; "clear" by its name.
  void inspect(Inspector& v) override;
};

}  // namespace uptilt
