// Colliders joining and leaving the world, which body owns which collider, and keeping the
// Bullet objects in step with the scene objects (moves, size changes). The scene lists the
// objects that moved and colliders announce written fields, so a sync costs nothing for what
// stayed as it was.

#include <algorithm>
#include <type_traits>

#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

bool solid_part_kind(const Collider& c) {
  return !c.is_trigger && (c.kind() == ColliderKind::box || c.kind() == ColliderKind::sphere ||
                           c.kind() == ColliderKind::capsule);
}

// The component as a collider, or null; by class tag, cheaper than a dynamic_cast for the
// components of every object that moved. Every collider class is final and listed here.
template <class... Kinds>
const Collider* as_collider(const Component& c) {
  static_assert((std::is_final_v<Kinds> && ...) &&
                (std::is_same_v<typename Kinds::TaggedClass, Kinds> && ...));
  const void* tag = c.class_tag();
  return ((tag == class_tag_of<Kinds>()) || ...) ? static_cast<const Collider*>(&c) : nullptr;
}

const Collider* as_collider(const Component& c) {
  return as_collider<BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider>(
      c);
}

}  // namespace

BodyState* WorldImpl::find_owner(const Collider& c) {
  for (const GameObject* o = &c.object(); o; o = o->parent())
    if (const Rigidbody* rb = o->get<Rigidbody>(); rb && rb->state_) return rb->state_.get();
  return nullptr;
}

uint32_t WorldImpl::relative_revision(const ColliderState& cs) {
  const uint32_t own = cs.collider->object().transform_revision();
  return cs.owner ? own - cs.owner->rb->object().transform_revision() : own;
}

void WorldImpl::add_collider(Collider& c) {
  if (c.state_) return;
  auto cs = std::make_unique<ColliderState>();
  cs->world = this;
  cs->collider = &c;
  cs->kind = c.kind();
  cs->ref.id = next_id++;
  cs->ref.object = &c.object();
  cs->ref.collider = &c;
  c.state_.set(cs.get());
  cs->index = colliders.size();
  colliders.push_back(std::move(cs));
  topology_dirty = true;
}

void WorldImpl::remove_collider(Collider& c) {
  ColliderState* cs = c.state_.get();
  if (!cs) return;
  if (cs->object) world.removeCollisionObject(cs->object.get());
  if (cs->part && cs->owner) cs->owner->dirty = true;
  c.state_.set(nullptr);
  if (cs->owner) std::erase(cs->owner->riders, cs);
  std::erase(changed_fields, cs);
  std::erase(terrains, cs);
  // Left empty and closed up before the next pass over all: a scene's teardown removes its
  // colliders one by one, and erasing each from the list would take time quadratic in them.
  colliders[cs->index].reset();
  ++removed_colliders;
}

void WorldImpl::close_up_colliders() {
  if (removed_colliders == 0) return;
  removed_colliders = 0;
  std::erase(colliders, nullptr);
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->index = i;
}

void WorldImpl::resolve_owners() {
  topology_dirty = false;
  for (auto& p : colliders) {
    ColliderState& cs = *p;
    BodyState* owner = find_owner(*cs.collider);
    const bool part = owner && solid_part_kind(*cs.collider);
    if (owner != cs.owner || part != cs.part) {
      if (cs.part && cs.owner) cs.owner->dirty = true;
      cs.owner = owner;
      cs.part = part;
      cs.ref.body = owner;
      if (part) {
        owner->dirty = true;
        cs.seen_revision = relative_revision(cs);
        if (cs.object) world.removeCollisionObject(cs.object.get());
        cs.object.reset();
        cs.built = {};
      }
    }
    if (!cs.part && !cs.object) rebuild_own_object(cs);
  }
  sort_for_sync();
}

void WorldImpl::sort_for_sync() {
  terrains.clear();
  for (auto& bs : bodies) bs->riders.clear();
  for (auto& p : colliders) {
    ColliderState& cs = *p;
    if (!cs.part && cs.kind == ColliderKind::terrain && !cs.collider->is_trigger)
      terrains.push_back(&cs);
    if (!cs.part && cs.owner) cs.owner->riders.push_back(&cs);
  }
}

void WorldImpl::rebuild_own_object(ColliderState& cs) {
  if (cs.object) world.removeCollisionObject(cs.object.get());
  cs.object.reset();
  Collider& c = *cs.collider;
  cs.key = make_key(c, cs.kind);
  cs.built = build_shape(c);
  cs.seen_revision = c.object().transform_revision();
  cs.seen_scale = glm::abs(c.object().lossy_scale());
  if (!cs.built.shape) return;
  cs.ref.trigger = c.is_trigger;
  cs.object = std::make_unique<btCollisionObject>();
  cs.object->setCollisionShape(cs.built.shape.get());
  cs.object->setUserPointer(&cs.ref);
  if (c.is_trigger)
    cs.object->setCollisionFlags(cs.object->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
  place_own_object(cs);
  if (c.is_trigger)
    world.addCollisionObject(cs.object.get(), kTriggerGroup, kDynamicGroup | kKinematicGroup);
  else
    world.addCollisionObject(cs.object.get(), kStaticGroup, kDynamicGroup);
  // The world keeps it asleep and out of its passes; place_own_object updates its bounds.
}

void WorldImpl::place_own_object(ColliderState& cs) {
  const Collider& c = *cs.collider;
  const GameObject& o = c.object();
  btTransform t;
  if (c.kind() == ColliderKind::terrain) {
    // Terrains keep to the world axes: only the corner's position counts.
    t.setIdentity();
    t.setOrigin(to_bt(o.position() + cs.built.terrain_offset));
  } else {
    t = btTransform(to_bt(o.rotation()), to_bt(o.transform_point(c.center)));
  }
  cs.object->setWorldTransform(t);
  if (cs.object->getBroadphaseHandle()) world.updateSingleAabb(cs.object.get());
}

void WorldImpl::sync_part(ColliderState& cs) {
  if (const uint32_t rev = relative_revision(cs); rev != cs.seen_revision) {
    cs.seen_revision = rev;
    cs.owner->dirty = true;
    topology_dirty = true;  // it may have been moved out from under its body
  }
}

void WorldImpl::sync_own(ColliderState& cs) {
  const Collider& c = *cs.collider;
  const GameObject& o = c.object();
  const uint32_t rev = o.transform_revision();
  if (rev == cs.seen_revision) return;
  cs.seen_revision = rev;
  if (find_owner(c) != cs.owner) topology_dirty = true;
  if (glm::abs(o.lossy_scale()) != cs.seen_scale || !(make_key(c, cs.kind) == cs.key))
    rebuild_own_object(cs);
  else if (cs.object)
    place_own_object(cs);
}

void WorldImpl::sync_fields(ColliderState& cs) {
  cs.fields_listed = false;
  if (cs.part) {
    if (!key_matches(*cs.collider, cs.kind, cs.key)) cs.owner->dirty = true;
  } else if (!(make_key(*cs.collider, cs.kind) == cs.key)) {
    rebuild_own_object(cs);
  }
}

void WorldImpl::note_fields(ColliderState& cs) {
  if (cs.fields_listed) return;
  cs.fields_listed = true;
  changed_fields.push_back(&cs);
}

void WorldImpl::sync_moved(const GameObject& o) {
  for (const auto& component : o.components())
    if (const Collider* c = as_collider(*component))
      if (ColliderState* cs = c->state_.get()) {
        if (cs->part)
          sync_part(*cs);
        else
          sync_own(*cs);
      }
  for (const GameObject* child : o.children()) sync_moved(*child);
}

void WorldImpl::sync() {
  close_up_colliders();
  if (topology_dirty) resolve_owners();
  for (ColliderState* cs : changed_fields) sync_fields(*cs);
  changed_fields.clear();
  // A terrain's samples and size are its Terrain's, written in many ways: the few height
  // fields are compared every time.
  for (ColliderState* cs : terrains)
    if (!(make_key(*cs->collider, cs->kind) == cs->key)) rebuild_own_object(*cs);
  for (const GameObject* o : scene->moved()) sync_moved(*o);
  scene->clear_moved();
  if (topology_dirty) resolve_owners();
  for (auto& bs : bodies) sync_body(*bs);
}

}  // namespace uptilt::detail
