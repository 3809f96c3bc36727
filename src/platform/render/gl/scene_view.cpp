#include "platform/render/gl/scene_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace uptilt::gl {

namespace {

// Radius of each primitive's bounding sphere before scale (unit shapes of mesh_renderer.h).
float unit_radius(Primitive p) {
  switch (p) {
    case Primitive::box:
      return 0.8661f;
    case Primitive::cylinder:
    case Primitive::cone:
      return 0.7072f;
    case Primitive::plane:
      return 0.7072f;
    case Primitive::sphere:
    case Primitive::torus:
      return 0.5f;
  }
  return 1;
}

}  // namespace

SceneView::SceneView() {
  items.reserve(1024);
  cameras.reserve(16);
  terrains.reserve(4);
}

void SceneView::gather(const Scene* scene) {
  items.clear();
  cameras.clear();
  terrains.clear();
  has_light = false;
  has_sea = false;
  if (!scene) return;
  for (const GameObject* root : scene->roots()) visit(*root, Mat4(1), Vec3(1));
  // Insertion sort keeps the scene order among equal depths and needs no memory.
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && cameras[j].camera->depth < cameras[j - 1].camera->depth; --j)
      std::swap(cameras[j], cameras[j - 1]);
}

void SceneView::visit(const GameObject& object, const Mat4& parent, Vec3 parent_scale) {
  if (!object.active_in_hierarchy()) return;
  const Mat4 world = parent * glm::translate(Mat4(1), object.local_position()) *
                     glm::mat4_cast(object.local_rotation()) *
                     glm::scale(Mat4(1), object.local_scale());
  const Vec3 scale = parent_scale * object.local_scale();
  for (const auto& component : object.components()) {
    const Component* c = component.get();
    if (!c->enabled()) continue;
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(c)) {
      DrawItem item;
      item.model = world;
      item.scale = scale;
      item.centre = Vec3(world[3]);
      const float axis = std::max(
          {glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
      item.radius = axis * unit_radius(mr->primitive);
      item.color = mr->color;
      item.primitive = mr->primitive;
      item.texture = texture_from_name(mr->texture);
      item.transparent = mr->color.w < 0.999f || item.texture == TextureId::water;
      item.mirrored = glm::determinant(Mat3(world)) < 0;
      item.layer = mr->layer;
      if (item.texture == TextureId::water && !has_sea) {
        has_sea = true;
        sea_level = item.centre.y;
      }
      items.push_back(item);
    } else if (const auto* cam = dynamic_cast<const Camera*>(c)) {
      cameras.push_back({cam, object.position(), object.rotation()});
    } else if (const auto* light = dynamic_cast<const Light*>(c)) {
      if (!has_light) {
        has_light = true;
        light_forward = object.forward();
        light_color = light->color;
        light_intensity = light->intensity;
      }
    } else if (const auto* terrain = dynamic_cast<const Terrain*>(c)) {
      terrains.push_back({terrain, object.position()});
    }
  }
  for (const GameObject* child : object.children()) visit(*child, world, scale);
}

}  // namespace uptilt::gl
