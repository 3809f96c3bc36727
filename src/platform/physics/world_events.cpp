// Trigger-enter and contact events of one step, read from Bullet's contact manifolds.

#include <algorithm>
#include <utility>

#include "platform/physics/world_impl.h"

namespace uptilt::detail {

namespace {

uint64_t pair_key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// The velocity a body came in with, before this step's contacts were solved.
Vec3 velocity_of(const ObjectRef& ref) {
  return ref.body && !ref.collider ? ref.body->impact_velocity : Vec3(0);
}

// The object a hit or contact reports: the collider's own, a child's for a body's part.
GameObject* object_of(const ObjectRef& ref, Collider* collider) {
  return collider ? &collider->object() : ref.object;
}

// The deepest point closer than kTouchDistance, or −1.
int deepest_point(const btPersistentManifold& pm) {
  int best = -1;
  for (int i = 0; i < pm.getNumContacts(); ++i) {
    const btScalar d = pm.getContactPoint(i).getDistance();
    if (d <= kTouchDistance && (best < 0 || d < pm.getContactPoint(best).getDistance())) best = i;
  }
  return best;
}

}  // namespace

Collider* WorldImpl::collider_of(const ObjectRef& ref, int child) {
  if (ref.collider) return ref.collider;
  if (!ref.body || ref.body->parts.empty()) return nullptr;
  const auto& parts = ref.body->parts;
  if (ref.body->compound && child >= 0 && static_cast<size_t>(child) < parts.size())
    return parts[static_cast<size_t>(child)];
  return parts.front();
}

void WorldImpl::add_swept_contacts() {
  // A body the sweep stopped at a surface met it in this step, though no manifold may show it
  // yet: the solver only sees the pair at the next step's start. Reported now, the hit comes
  // with the pose the body met it in, before the next step's contact turns it.
  for (const auto& p : bodies) {
    const BodyState& bs = *p;
    const BodyState::SweptHit& hit = bs.swept;
    if (!hit.other) continue;
    const ObjectRef* b = ref_of(hit.other);
    if (!b) continue;
    const uint64_t key = pair_key(bs.ref.id, b->id);
    if (std::any_of(contacts.begin(), contacts.end(),
                    [key](const PairContact& c) { return c.key == key; }))
      continue;
    Collider* a_collider = collider_of(bs.ref, hit.part);
    Collider* b_collider = collider_of(*b, -1);
    now_touching.push_back(key);
    contacts.push_back({key,
                        bs.ref.object,
                        b->object,
                        object_of(bs.ref, a_collider),
                        a_collider,
                        {object_of(*b, b_collider), b_collider, to_vec(hit.normal),
                         to_vec(hit.point), velocity_of(bs.ref) - velocity_of(*b)},
                        0,
                        !std::binary_search(touching.begin(), touching.end(), key)});
  }
}

void WorldImpl::dispatch_events() {
  // The buffers are members and keep their room: a step allocates nothing once warm.
  entered.clear();
  contacts.clear();
  now_touching.clear();
  now_inside.clear();

  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& pm = *dispatcher.getManifoldByIndexInternal(m);
    const int deepest = deepest_point(pm);
    if (deepest < 0) continue;
    const ObjectRef* ra = ref_of(pm.getBody0());
    const ObjectRef* rb = ref_of(pm.getBody1());
    if (!ra || !rb) continue;
    const uint64_t key = pair_key(ra->id, rb->id);
    const btManifoldPoint& pt = pm.getContactPoint(deepest);

    if (ra->trigger || rb->trigger) {
      const ObjectRef* trig = ra->trigger ? ra : rb;
      const ObjectRef* other = ra->trigger ? rb : ra;
      // Only a body enters, and never a trigger of its own.
      if (other->trigger || other->collider || !other->body || other->body == trig->body) continue;
      if (std::find(now_inside.begin(), now_inside.end(), key) != now_inside.end()) continue;
      now_inside.push_back(key);
      if (!std::binary_search(inside.begin(), inside.end(), key))
        entered.emplace_back(other->object, trig->object);
      continue;
    }

    // Bullet's normal points from body1 towards body0.
    const bool swap = !ra->body && rb->body;
    const ObjectRef* a = swap ? rb : ra;
    const ObjectRef* b = swap ? ra : rb;
    const int child_a = swap ? pt.m_index1 : pt.m_index0;
    const int child_b = swap ? pt.m_index0 : pt.m_index1;
    const float sign = swap ? -1.0f : 1.0f;
    Collider* a_collider = collider_of(*a, child_a);
    Collider* b_collider = collider_of(*b, child_b);
    PairContact c{key,
                  a->object,
                  b->object,
                  object_of(*a, a_collider),
                  a_collider,
                  {object_of(*b, b_collider), b_collider, sign * to_vec(pt.m_normalWorldOnB),
                   (to_vec(pt.getPositionWorldOnA()) + to_vec(pt.getPositionWorldOnB())) * 0.5f,
                   velocity_of(*a) - velocity_of(*b)},
                  pt.getDistance(),
                  !std::binary_search(touching.begin(), touching.end(), key)};
    // A compound body meets the same object in several manifolds: the deepest speaks, in the
    // place of the pair's first manifold.
    auto same = std::find_if(contacts.begin(), contacts.end(),
                             [key](const PairContact& p) { return p.key == key; });
    if (same == contacts.end()) {
      now_touching.push_back(key);
      contacts.push_back(c);
    } else if (c.depth < same->depth) {
      *same = c;
    }
  }
  add_swept_contacts();
  std::sort(now_touching.begin(), now_touching.end());
  std::sort(now_inside.begin(), now_inside.end());
  touching.swap(now_touching);
  inside.swap(now_inside);

  // Handlers may add, move or remove anything: only plain values are used from here on.
  for (auto [body, trigger] : entered) scene->send_trigger_enter(*body, *trigger);
  for (const PairContact& c : contacts) {
    const Collision to_b = c.to_b();
    if (c.begin) {
      scene->send_collision_enter(*c.a, c.to_a);
      scene->send_collision_enter(*c.b, to_b);
    } else {
      scene->send_collision_stay(*c.a, c.to_a);
      scene->send_collision_stay(*c.b, to_b);
    }
  }
}

}  // namespace uptilt::detail
