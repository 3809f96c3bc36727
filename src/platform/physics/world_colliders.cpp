// Colliders joining and leaving the world, which body owns which collider, and keeping the
// Bullet objects in step with the scene objects (moves, size changes). Fields and transforms are
// not announced, so every sync compares them for every collider: one pass over `watches`.

#include <algorithm>

#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

bool solid_part_kind(const Collider& c) {
  return !c.is_trigger && (c.kind() == ColliderKind::box || c.kind() == ColliderKind::sphere ||
                           c.kind() == ColliderKind::capsule);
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
  cs->collider = &c;
  cs->kind = c.kind();
  cs->ref.id = next_id++;
  cs->ref.object = &c.object();
  cs->ref.collider = &c;
  c.state_.set(cs.get());
  colliders.push_back(std::move(cs));
  topology_dirty = true;
}

void WorldImpl::remove_collider(Collider& c) {
  ColliderState* cs = c.state_.get();
  if (!cs) return;
  if (cs->object) world.removeCollisionObject(cs->object.get());
  if (cs->part && cs->owner) cs->owner->dirty = true;
  c.state_.set(nullptr);
  std::erase_if(watches, [cs](const OwnWatch& w) { return w.state == cs; });
  std::erase(part_states, cs);
  std::erase(terrains, cs);
  std::erase_if(colliders, [cs](const auto& p) { return p.get() == cs; });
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
  watches.clear();
  part_states.clear();
  terrains.clear();
  for (auto& p : colliders) {
    ColliderState& cs = *p;
    if (!cs.part && cs.kind == ColliderKind::terrain && !cs.collider->is_trigger)
      terrains.push_back(&cs);
    if (cs.part)
      part_states.push_back(&cs);
    else
      watches.push_back(
          {cs.collider, &cs.collider->object(), &cs, cs.key, cs.seen_revision, cs.kind});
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
  // Asleep, Bullet leaves its bounds alone every step; place_own_object updates them on a move.
  cs.object->setActivationState(ISLAND_SLEEPING);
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
  } else if (!key_matches(*cs.collider, cs.kind, cs.key)) {
    cs.owner->dirty = true;
  }
}

void WorldImpl::sync_own(ColliderState& cs) {
  const Collider& c = *cs.collider;
  const GameObject& o = c.object();
  if (const uint32_t rev = o.transform_revision(); rev != cs.seen_revision) {
    cs.seen_revision = rev;
    if (find_owner(c) != cs.owner) topology_dirty = true;
    if (glm::abs(o.lossy_scale()) != cs.seen_scale || !(make_key(c, cs.kind) == cs.key))
      rebuild_own_object(cs);
    else if (cs.object)
      place_own_object(cs);
  } else if (!(make_key(c, cs.kind) == cs.key)) {
    rebuild_own_object(cs);
  }
}

void WorldImpl::sync() {
  if (topology_dirty) resolve_owners();
  for (ColliderState* cs : part_states) sync_part(*cs);
  for (OwnWatch& w : watches) {
    if (w.object->transform_revision() == w.revision && key_matches(*w.collider, w.kind, w.key))
      continue;
    sync_own(*w.state);
    w.revision = w.state->seen_revision;
    w.key = w.state->key;
  }
  if (topology_dirty) resolve_owners();
  for (auto& bs : bodies) sync_body(*bs);
}

}  // namespace uptilt::detail
