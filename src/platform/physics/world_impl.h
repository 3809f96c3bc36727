#pragma once
// Private to this folder: the Bullet side of PhysicsWorld and the state it keeps per body and
// per collider. Nothing outside src/platform/physics includes it.
//
// Sections: conversions; per-collider state; per-body state; the world itself, whose members
// are defined by job in world_colliders.cpp (joining, syncing with the objects),
// world_bodies.cpp (body shapes, the velocity update, integration), world_events.cpp (trigger
// and contact events), world_finite.cpp (refusing non-finite state) and world_raycast.cpp.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_key.h"
#include "platform/physics/terrain_shape.h"

namespace uptilt::detail {

inline btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion to_bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 to_vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat to_quat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

// Broad-phase groups. Static colliders meet only dynamic bodies; triggers meet bodies only.
enum Group : int {
  kDynamicGroup = btBroadphaseProxy::DefaultFilter,
  kStaticGroup = btBroadphaseProxy::StaticFilter,
  kKinematicGroup = btBroadphaseProxy::KinematicFilter,
  kTriggerGroup = btBroadphaseProxy::SensorTrigger,
};

// Closer than this, metres, a pair counts as touching (or a body as inside a trigger).
inline constexpr float kTouchDistance = 0.01f;

struct BodyState;

// What a Bullet collision object stands for; it is the object's user pointer.
struct ObjectRef {
  uint32_t id = 0;               // stable key of contact pairs, unique within the world
  GameObject* object = nullptr;  // the object events and hits report
  Collider* collider = nullptr;  // null for a body: its colliders are BodyState::parts
  BodyState* body = nullptr;     // the body this is, or belongs to
  bool trigger = false;
};

// One collider's Bullet shape, with what keeps it alive.
struct BuiltShape {
  std::unique_ptr<btTriangleMesh> mesh;  // before shape: the shape refers to it
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;        // m³, shares the body's mass between its parts
  Vec3 unit_inertia{0};    // principal moments per kg about the part's centre, m²
  float inner_radius = 0;  // radius of a sphere at the centre that stays inside, m
  Vec3 terrain_offset{0};  // from the terrain's corner to the height field's centre, m
};
// Null shape when the collider has nothing to collide with (no terrain, no triangles).
BuiltShape build_shape(const Collider& c);

struct ColliderState {
  WorldImpl* world = nullptr;
  Collider* collider = nullptr;
  ColliderKind kind = ColliderKind::box;  // the collider's class never changes
  BodyState* owner = nullptr;             // the body above it, if any
  bool part = false;  // a solid part of owner's shape, with no object of its own
  ShapeKey key;
  // Own collision object (static colliders, triggers, meshes, terrains).
  BuiltShape built;
  std::unique_ptr<btCollisionObject> object;
  ObjectRef ref;
  uint32_t seen_revision = 0;  // own object: its transform revision; part: relative to owner
  Vec3 seen_scale{1};
  bool fields_listed = false;  // in WorldImpl::changed_fields
  size_t index = 0;            // in WorldImpl::colliders
};

struct BodyState {
  Rigidbody* rb = nullptr;
  ObjectRef ref;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // only for several parts or a turned one
  std::vector<BuiltShape> shapes;             // index = compound child
  std::vector<Collider*> parts;               // index = compound child
  // Colliders below the body with their own Bullet object (triggers, meshes): they follow it.
  std::vector<ColliderState*> riders;
  Vec3 com_offset{0};    // object origin to centre of mass, object axes, metres
  Vec3 unit_inertia{0};  // principal moments per kg, body axes, m²
  Vec3 inv_inertia{0};   // 1 / (kg·m²)
  float ccd_radius = 0;  // m
  uint32_t seen_revision = 0;
  Vec3 seen_scale{1};
  bool dirty = true;  // shape, mass or kind to rebuild before the next step
  bool in_world = false;
  // Settings the Bullet body was last given.
  float mass = 0;
  bool kinematic = false;
  bool freeze = false;
  // Pose at the start of the step and velocity before contacts were solved (m/s, world).
  btQuaternion start_rotation;
  btVector3 start_origin;
  Vec3 impact_velocity{0};
  bool refusal_logged = false;  // a non-finite state was refused and said so
  // The surface this step's sweep stopped the body at, if any: a contact of this step.
  struct SweptHit {
    const btCollisionObject* other = nullptr;  // null: the sweep stopped nothing
    int part = -1;                             // compound child that met it, −1 for no compound
    btVector3 normal;                          // from the surface towards the body
    btVector3 point;
  } swept;
};

// One touching pair of a step as plain values: a is a body whenever either side is.
struct PairContact {
  uint64_t key;
  GameObject* a;
  GameObject* b;
  GameObject* a_object;  // the object of a's collider
  Collider* a_collider;
  Collision to_a;  // as seen by a: the normal from b towards a
  float depth;     // the deepest point's distance, m (negative: penetrating)
  bool begin;
  Collision to_b() const {
    return {a_object, a_collider, -to_a.normal, to_a.point, -to_a.relative_velocity};
  }
};

struct WorldImpl {
  explicit WorldImpl(Scene& s);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  Scene* scene;
  Vec3 gravity{0, -9.81f, 0};
  // Before the dispatcher, which refers to them: body parts against height fields, each order.
  TerrainContactFunc part_meets_terrain, terrain_meets_part;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<BodyState>> bodies;
  // In joining order; a removed collider leaves an empty entry until close_up_colliders.
  std::vector<std::unique_ptr<ColliderState>> colliders;
  size_t removed_colliders = 0;  // empty entries in colliders
  // Height fields with their own object, remade by resolve_owners.
  std::vector<ColliderState*> terrains;
  // Colliders whose fields were written since the last sync, each once.
  std::vector<ColliderState*> changed_fields;
  bool topology_dirty = false;  // which body owns which collider is to be worked out again
  uint32_t next_id = 1;

  // Pairs touching, and bodies inside triggers, after the last step (keys of ObjectRef ids,
  // sorted), and the buffers the next step's events are gathered in.
  std::vector<uint64_t> touching, inside, now_touching, now_inside;
  std::vector<std::pair<GameObject*, GameObject*>> entered;  // (body object, trigger object)
  std::vector<PairContact> contacts;

  // world_colliders.cpp
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void close_up_colliders();  // before any pass over all colliders
  // Brings the Bullet world up to date with the objects; before every step and ray cast. It
  // looks only at what changed: the scene's moved objects and the colliders announced.
  void sync();
  void sync_moved(const GameObject& o);  // and its children, which moved with it
  void sync_fields(ColliderState& cs);
  void sync_part(ColliderState& cs);
  void sync_own(ColliderState& cs);
  void note_fields(ColliderState& cs);
  void resolve_owners();
  void sort_for_sync();
  void rebuild_own_object(ColliderState& cs);
  void place_own_object(ColliderState& cs);
  static BodyState* find_owner(const Collider& c);
  static uint32_t relative_revision(const ColliderState& cs);

  // world_bodies.cpp
  void add_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);
  void sync_body(BodyState& bs);
  void rebuild_body(BodyState& bs);
  void apply_settings(BodyState& bs);
  void teleport(BodyState& bs);
  void step(float dt);
  void pre_tick(float dt);
  void post_tick(float dt);
  btVector3 sweep(BodyState& bs, const btQuaternion& turn_from, const btVector3& from,
                  const btQuaternion& turn_to, const btVector3& to);
  btVector3 above_terrain(const BodyState& bs, const btQuaternion& q, btVector3 origin) const;
  void write_back();

  // world_finite.cpp: each true when the state is finite; otherwise the body keeps its last
  // finite pose, its velocities are zeroed and the refusal is logged once per body.
  bool accept_velocities(BodyState& bs, btVector3& v, btVector3& w);
  bool accept_pose(BodyState& bs, btQuaternion& q, btVector3& origin);  // after the solver
  bool accept_object_pose(BodyState& bs);                               // a pose written by code
  void refuse(BodyState& bs);

  // world_events.cpp
  void dispatch_events();
  void add_swept_contacts();

  // world_raycast.cpp
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
               const Rigidbody* ignore);

  // The collider a contact or ray hit on `ref` refers to; child is the compound child index.
  static Collider* collider_of(const ObjectRef& ref, int child);
  static const ObjectRef* ref_of(const btCollisionObject* o) {
    return static_cast<const ObjectRef*>(o->getUserPointer());
  }
};

}  // namespace uptilt::detail
