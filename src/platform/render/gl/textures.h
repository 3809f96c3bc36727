#pragma once
// The procedural textures a MeshRenderer may name (listed in mesh_renderer.h), as the numbers
// the material shader switches on.

#include <span>
#include <string_view>

namespace uptilt::gl {

enum class TextureId : int {
  none = 0,
  carbon,
  glow,
  leaves,
  water,
  planks,
  stripes,
  bark,
  roof,
  checker,
  rock,
  grass,
  asphalt,
  sand,
  emissive,
};

constexpr int kTextureCount = static_cast<int>(TextureId::emissive) + 1;

struct TextureName {
  std::string_view name;
  TextureId id;
};

// Every named texture, once; "none" is the empty name.
std::span<const TextureName> texture_names();

// The texture of a name; unknown names draw the plain colour.
TextureId texture_from_name(std::string_view name);

}  // namespace uptilt::gl
