#pragma once
// A built-in shape drawn at its object's transform with a simple material.
//
// Shapes, centred on the object before its scale: box 1 × 1 × 1; sphere of diameter 1; cylinder
// and cone of diameter 1 and height 1 along y (the cone's tip up); plane of 1 × 1 in x-z facing
// +y; torus in the x-z plane of outer diameter 1 and tube diameter 0.25.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

enum class Primitive : uint8_t { box, cylinder, cone, sphere, plane, torus };

std::string_view primitive_name(Primitive primitive);
std::optional<Primitive> primitive_from_name(std::string_view name);

class MeshRenderer : public Component {
  UPTILT_COMPONENT(MeshRenderer)
 public:
  Primitive primitive = Primitive::box;
  Vec4 color{1};        // RGBA, 0 … 1; multiplies the texture
  std::string texture;  // name of a procedural texture; empty for the plain colour

  // "primitive" is listed by name; an unknown name leaves it as it was.
  void inspect(Inspector& v) override;
};

}  // namespace uptilt
