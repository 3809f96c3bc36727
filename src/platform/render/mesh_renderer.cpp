#include "platform/render/mesh_renderer.h"

#include <array>

namespace uptilt {

namespace {
constexpr std::array<std::string_view, 6> kPrimitiveNames = {"box",    "cylinder", "cone",
                                                             "sphere", "plane",    "torus"};
}  // namespace

std::string_view primitive_name(Primitive primitive) {
  return kPrimitiveNames[static_cast<size_t>(primitive)];
}

std::optional<Primitive> primitive_from_name(std::string_view name) {
  for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
    if (kPrimitiveNames[i] == name) return static_cast<Primitive>(i);
  return std::nullopt;
}

void MeshRenderer::inspect(Inspector& v) {
  std::string name(primitive_name(primitive));
  v.field("primitive", name);
  if (auto parsed = primitive_from_name(name)) primitive = *parsed;
  v.field("color", color);
  v.field("texture", texture);
  v.field("layer", layer);
}

}  // namespace uptilt
