// What the console shows of objects and components.

#include "platform/audio/audio_source.h"
#include "platform/automation/console.h"
#include "platform/automation/parse.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"

namespace uptilt {

namespace {

Json vec3(Vec3 v) {
  return json_vec(&v.x, 3);
}

const char* shape_name(ColliderKind kind) {
  switch (kind) {
    case ColliderKind::box:
      return "box";
    case ColliderKind::sphere:
      return "sphere";
    case ColliderKind::capsule:
      return "capsule";
    case ColliderKind::mesh:
      return "mesh";
    case ColliderKind::terrain:
      return "terrain";
  }
  return "?";
}

Json describe_collider(Collider& c) {
  const Bounds b = c.bounds();
  Json j = Json::object();
  j["shape"] = shape_name(c.kind());
  j["trigger"] = c.is_trigger;
  j["bounds_center"] = vec3(b.center);
  j["bounds_size"] = vec3(b.size);
  j["enabled"] = c.enabled();
  return j;
}

Json describe_body(Rigidbody& r) {
  Json j = Json::object();
  j["mass"] = json_float(r.mass());
  j["drag"] = json_float(r.drag());
  j["angular_drag"] = json_float(r.angular_drag());
  j["velocity"] = vec3(r.velocity());
  j["angular_velocity"] = vec3(r.angular_velocity());
  j["max_angular_velocity"] = json_float(r.max_angular_velocity());
  const Json fields = read_fields(r);
  for (const auto& [k, v] : fields.items())
    if (!j.contains(k)) j[k] = v;
  return j;
}

}  // namespace

Json describe_component(Component& component) {
  if (auto* collider = dynamic_cast<Collider*>(&component)) return describe_collider(*collider);
  if (auto* body = dynamic_cast<Rigidbody*>(&component)) return describe_body(*body);
  // Thousands of heights say nothing at a glance; field Terrain Terrain heights[i] reads one.
  if (auto* terrain = dynamic_cast<Terrain*>(&component))
    return Json{{"size", vec3(terrain->size)},
                {"resolution", terrain->resolution},
                {"enabled", terrain->enabled()}};
  Json j = read_fields(component);
  if (!j.contains("enabled")) j["enabled"] = component.enabled();
  return j;
}

Json describe_object(GameObject& o) {
  Json j = Json::object();
  j["name"] = o.name();
  j["active"] = o.active_self();
  j["active_in_hierarchy"] = o.active_in_hierarchy();
  j["position"] = vec3(o.position());
  j["euler"] = vec3(o.euler());
  j["local_position"] = vec3(o.local_position());
  j["local_euler"] = vec3(o.local_euler());
  j["scale"] = vec3(o.local_scale());
  j["parent"] = o.parent() ? Json(o.parent()->name()) : Json(nullptr);
  Json children = Json::array();
  for (GameObject* c : o.children()) children.push_back(c->name());
  j["children"] = children;
  // Sources and colliders come in lists, in the object's order; one entry for any other class.
  Json components = Json::object();
  for (const auto& c : o.components()) {
    const bool listed = dynamic_cast<AudioSource*>(c.get()) || dynamic_cast<Collider*>(c.get());
    const char* key = dynamic_cast<Collider*>(c.get()) ? "Collider" : c->class_name();
    if (listed) {
      if (!components.contains(key)) components[key] = Json::array();
      components[key].push_back(describe_component(*c));
    } else if (!components.contains(key)) {
      components[key] = describe_component(*c);
    }
  }
  j["components"] = components;
  return j;
}

}  // namespace uptilt

namespace uptilt {

void set_body_velocity(GameObject& object, bool linear, Vec3 value) {
  Rigidbody* body = object.get<Rigidbody>();
  if (!body) throw CommandError{"\"" + object.name() + "\" has no Rigidbody"};
  if (linear)
    body->set_velocity(value);
  else
    body->set_angular_velocity(value);
}

}  // namespace uptilt
