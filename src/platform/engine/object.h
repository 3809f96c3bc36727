#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

class Scene;

// dynamic_cast<T*>(c), by class tag where T is a final class that declared itself: it has no
// other instances than those with its tag.
template <class T>
T* component_cast(Component* c) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_final_v<Plain> && requires { typename Plain::TaggedClass; }) {
    if constexpr (std::is_same_v<typename Plain::TaggedClass, Plain>)
      return c && c->class_tag() == class_tag_of<Plain>() ? static_cast<T*>(c) : nullptr;
  }
  return dynamic_cast<T*>(c);
}

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name);

  // Own flag, and whether this and every ancestor are active (kept up to date, O(1) to read).
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // A direct child by exact name, or a path of names separated by '/'; null when absent.
  GameObject* child(std::string_view path) const;
  // Moves this object under `parent` (null: a root); keeps its world pose when asked.
  void set_parent(GameObject* parent, bool keep_world_pose = true);

  // Transform, local to the parent.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  Vec3 local_euler() const;
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  void set_local_euler(Vec3 degrees) { set_local_rotation(quat_from_euler(degrees)); }

  // Transform in world space.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  void set_euler(Vec3 degrees) { set_rotation(quat_from_euler(degrees)); }
  Vec3 lossy_scale() const;

  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Mat4 local_to_world() const;
  Vec3 transform_point(Vec3 local) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return glm::inverse(rotation()) * world; }
  Vec3 inverse_transform_point(Vec3 world) const;

  // Rises on every transform change of this object or an ancestor; lets services that mirror
  // the transform (physics bodies) notice a move made by a component.
  uint32_t transform_revision() const;

  // Components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component& add(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T& add(Args&&... args) {
    return static_cast<T&>(add(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (T* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  // First component of T on this object or its descendants, depth first.
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->get_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  Component* get(std::string_view class_name) const;

 private:
  friend class Scene;

  void refresh_active(bool parent_active);
  void touch_transform();

  Scene* scene_;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_{0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1};
  uint32_t revision_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroyed_ = false;
  bool listed_moved_ = false;  // in the scene's moved list
};

template <class T>
requires std::derived_from<T, Component>
void Inspector::field(const char* name, T*& value) {
  GameObject* object = value ? &value->object() : nullptr;
  if (object_ref(name, object)) value = object ? object->get<T>() : nullptr;
}

}  // namespace uptilt
