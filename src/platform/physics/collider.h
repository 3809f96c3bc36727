#pragma once
// Colliders. Those on a Rigidbody's object or its children are parts of that body's shape;
// those with no Rigidbody above them are static. The object's scale applies to the sizes.
// A trigger has no contact response: bodies pass through it and raise trigger-enter.
// Mesh and terrain colliders are always static, even below a body.
//
// Fields may be changed at any time. The world does not look at a collider that did not
// change, so code that writes a field of a collider already in a world calls changed()
// afterwards; writes through the inspector (scene loader, console) and set_mesh announce
// themselves. The world picks a change up before its next step or ray cast.

#include <cstdint>
#include <vector>

#include "platform/engine/object.h"
#include "platform/physics/state_ptr.h"

namespace uptilt {

class Rigidbody;
class Terrain;

namespace detail {
struct ColliderState;
struct WorldImpl;
}  // namespace detail

// An axis-aligned box in world space, metres.
struct Bounds {
  Vec3 center{0};
  Vec3 size{0};
  Vec3 min() const { return center - size * 0.5f; }
  Vec3 max() const { return center + size * 0.5f; }
};

enum class ColliderKind : uint8_t { box, sphere, capsule, mesh, terrain };

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0};  // offset from the object's origin, object axes, before scale

  void inspect(Inspector& in) override;
  void on_enable() override;
  void on_disable() override;
  // Announces that fields were written (not needed before the collider's first step).
  void changed();

  virtual ColliderKind kind() const = 0;
  // World-space box around the collider at its object's current pose.
  virtual Bounds bounds() const = 0;
  // The body this collider belongs to: the nearest simulated Rigidbody on its object or above
  // it, once both are in a world (right after a scene load, before any step, and at once after
  // a move under or away from a body). Null when it is static or out of the world.
  Rigidbody* attached_rigidbody() const;

 protected:
  // World position of `center`, the object's rotation, and the absolute world scale.
  Vec3 world_center() const { return object().transform_point(center); }
  Vec3 abs_scale() const { return glm::abs(object().lossy_scale()); }

 private:
  friend struct detail::WorldImpl;
  detail::StatePtr<detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
  UPTILT_COMPONENT(BoxCollider)
 public:
  Vec3 size{1};  // edge lengths, object axes, metres before scale

  void inspect(Inspector& in) override;
  ColliderKind kind() const override { return ColliderKind::box; }
  Bounds bounds() const override;
  Vec3 scaled_size() const { return glm::abs(size) * abs_scale(); }
};

class SphereCollider final : public Collider {
  UPTILT_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // metres before scale; the largest scale component applies

  void inspect(Inspector& in) override;
  ColliderKind kind() const override { return ColliderKind::sphere; }
  Bounds bounds() const override;
  float scaled_radius() const;
};

class CapsuleCollider final : public Collider {
  UPTILT_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;    // metres before scale
  float height = 2;       // end to end along the axis, metres before scale
  int32_t direction = 1;  // axis: 0 x, 1 y, 2 z

  void inspect(Inspector& in) override;
  ColliderKind kind() const override { return ColliderKind::capsule; }
  Bounds bounds() const override;
  int axis() const { return direction < 0 || direction > 2 ? 1 : direction; }
  // Radius scaled by the larger of the two cross-axis scales; height by the axis scale, and
  // never below twice the radius.
  float scaled_radius() const;
  float scaled_height() const;
};

// A static triangle mesh: vertices as x, y, z triples (object axes), indices as triples.
class MeshCollider final : public Collider {
  UPTILT_COMPONENT(MeshCollider)
 public:
  std::vector<float> vertices;
  std::vector<int32_t> indices;

  // Lists vertex_count and index_count before the arrays, so a writer sizes them first.
  void inspect(Inspector& in) override;
  ColliderKind kind() const override { return ColliderKind::mesh; }
  Bounds bounds() const override;
  void set_mesh(std::vector<float> xyz, std::vector<int32_t> triangle_indices);
  // Rises on every set_mesh or inspector write: the world rebuilds the shape.
  uint32_t revision() const { return revision_; }

 private:
  uint32_t revision_ = 0;
};

// The height field of the Terrain component on the same object (nothing without one).
class TerrainCollider final : public Collider {
  UPTILT_COMPONENT(TerrainCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::terrain; }
  Bounds bounds() const override;
  Terrain* terrain() const;
};

}  // namespace uptilt
