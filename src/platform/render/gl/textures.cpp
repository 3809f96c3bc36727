#include "platform/render/gl/textures.h"

#include <array>

namespace uptilt::gl {

namespace {
constexpr std::array<TextureName, 14> kNames = {{
    {"carbon", TextureId::carbon},
    {"glow", TextureId::glow},
    {"leaves", TextureId::leaves},
    {"water", TextureId::water},
    {"planks", TextureId::planks},
    {"stripes", TextureId::stripes},
    {"bark", TextureId::bark},
    {"roof", TextureId::roof},
    {"checker", TextureId::checker},
    {"rock", TextureId::rock},
    {"grass", TextureId::grass},
    {"asphalt", TextureId::asphalt},
    {"sand", TextureId::sand},
    {"emissive", TextureId::emissive},
}};
}  // namespace

std::span<const TextureName> texture_names() {
  return kNames;
}

TextureId texture_from_name(std::string_view name) {
  if (name.empty()) return TextureId::none;
  for (const TextureName& t : kNames)
    if (t.name == name) return t.id;
  return TextureId::none;
}

}  // namespace uptilt::gl
