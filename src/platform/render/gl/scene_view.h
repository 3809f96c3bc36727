#pragma once
// What one frame draws, gathered from the active objects of a scene: the cameras in draw
// order, the mesh renderers with their world matrices, the terrains, the sun and the sea.
// The lists keep their capacity from frame to frame, so gathering does not allocate once the
// scene has been seen.

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gl/textures.h"
#include "platform/render/mesh_renderer.h"

namespace uptilt {
class Camera;
class GameObject;
class Scene;
class Terrain;
}  // namespace uptilt

namespace uptilt::gl {

using Mat3 = glm::mat3;

struct DrawItem {
  Mat4 model{1};
  Vec3 scale{1};   // the object's scale along its own axes
  Vec3 centre{0};  // world bounding sphere
  float radius = 0;
  Vec4 color{1};
  Primitive primitive = Primitive::box;
  TextureId texture = TextureId::none;
  bool transparent = false;  // drawn after the opaque ones, back to front
  bool mirrored = false;     // the model matrix flips handedness
  int32_t layer = 0;         // MeshRenderer::layer
};

struct CameraItem {
  const Camera* camera = nullptr;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

struct TerrainItem {
  const Terrain* terrain = nullptr;
  Vec3 corner{0};  // world position of the lowest corner
};

class SceneView {
 public:
  SceneView();
  // Replaces the lists with the contents of `scene` (empty for null).
  void gather(const Scene* scene);

  std::vector<DrawItem> items;
  std::vector<CameraItem> cameras;  // enabled, on active objects, in rising depth
  std::vector<TerrainItem> terrains;
  bool has_light = false;
  Vec3 light_forward{0, -1, 0};
  Vec3 light_color{1};
  float light_intensity = 1;
  bool has_sea = false;  // a surface with the "water" texture
  float sea_level = 0;   // its world height, metres

 private:
  void visit(const GameObject& object, const Mat4& parent, Vec3 parent_scale);
};

}  // namespace uptilt::gl
