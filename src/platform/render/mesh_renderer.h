#pragma once
// A built-in shape drawn at its object's transform with a simple material.
//
// Shapes, centred on the object before its scale: box 1 × 1 × 1; sphere of diameter 1; cylinder
// and cone of diameter 1 and height 1 along y (the cone's tip up); plane of 1 × 1 in x-z facing
// +y; torus in the x-z plane of outer diameter 1 and tube diameter 0.25.
//
// Textures (procedural, in metres of the scaled object; each multiplies `color` unless said):
//   ""        the plain colour
//   carbon    twill weave of 5 mm tows with a sheen (frames, arms)
//   glow      unlit and bright, half fogged, with a halo: lights, LEDs
//   leaves    mottled leafy clumps, darker underneath (tree crowns, bushes, fronds)
//   water     rippled surface reflecting the sky, with sun glints; marks the sea level, below
//             which the terrain turns to sand
//   planks    22 cm boards with gaps: across decks, upright on walls
//   stripes   six horizontal bands, the colour and red (lighthouse)
//   bark      streaked bark (trunks)
//   roof      corrugated sheet, ridges along the object's x (roofs)
//   checker   50 cm squares of the colour and near black
//   rock      grey stone with strata
//   grass     the terrain's meadow grass on a mesh (lawns)
//   asphalt   fine grey grain
//   sand      fine sandy grain (dunes, straw)
//   emissive  unlit and bright like glow, without its halo, and fogged less than lit surfaces:
//             painted markers that must read from afar (gate frames)
// An unknown name draws the plain colour. A colour with alpha below 1 is drawn see-through.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

enum class Primitive : uint8_t { box, cylinder, cone, sphere, plane, torus };
inline constexpr int kPrimitiveCount = 6;

std::string_view primitive_name(Primitive primitive);
std::optional<Primitive> primitive_from_name(std::string_view name);

class MeshRenderer : public Component {
  UPTILT_COMPONENT(MeshRenderer)
 public:
  Primitive primitive = Primitive::box;
  Vec4 color{1};        // RGBA, 0 … 1; multiplies the texture
  std::string texture;  // name of a procedural texture; empty for the plain colour
  int32_t layer = 0;    // a camera whose hidden_layer this is leaves the mesh out

  // "primitive" is listed by name; an unknown name leaves it as it was.
  void inspect(Inspector& v) override;
};

}  // namespace uptilt
