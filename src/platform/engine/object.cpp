#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/scene.h"

namespace uptilt {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string name) {
  scene_->unindex_name(*this);
  name_ = std::move(name);
  scene_->index_name(*this);
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  const bool was = active_in_hierarchy_;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
  if (was == active_in_hierarchy_ || !scene_->begun()) return;
  if (active_in_hierarchy_)
    scene_->activate(*this);
  else
    scene_->deactivate(*this);
}

void GameObject::refresh_active(bool parent_active) {
  const bool was = active_in_hierarchy_;
  active_in_hierarchy_ = parent_active && active_self_;
  if (was != active_in_hierarchy_) scene_->objects_changed();
  for (GameObject* c : children_) c->refresh_active(active_in_hierarchy_);
}

GameObject* GameObject::child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::set_parent(GameObject* parent, bool keep_world_pose) {
  if (parent == parent_ || parent == this) return;
  const Vec3 world_pos = position();
  const Quat world_rot = rotation();
  auto& old_list = parent_ ? parent_->children_ : scene_->roots_;
  old_list.erase(std::remove(old_list.begin(), old_list.end(), this), old_list.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  if (keep_world_pose) {
    set_position(world_pos);
    set_rotation(world_rot);
  }
  const bool was = active_in_hierarchy_;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
  touch_transform();
  if (was != active_in_hierarchy_ && scene_->begun()) {
    if (active_in_hierarchy_)
      scene_->activate(*this);
    else
      scene_->deactivate(*this);
  }
}

Vec3 GameObject::local_euler() const {
  return euler_from_quat(local_rotation_);
}

void GameObject::touch_transform() {
  ++revision_;
  if (!listed_moved_ && scene_->tracking_moves_) {
    listed_moved_ = true;
    scene_->moved_.push_back(this);
  }
}

void GameObject::set_local_position(Vec3 p) {
  local_position_ = p;
  touch_transform();
}

void GameObject::set_local_rotation(Quat q) {
  local_rotation_ = glm::normalize(q);
  touch_transform();
}

void GameObject::set_local_scale(Vec3 s) {
  local_scale_ = s;
  touch_transform();
}

Mat4 GameObject::local_to_world() const {
  Mat4 local = glm::translate(Mat4(1), local_position_) * glm::mat4_cast(local_rotation_) *
               glm::scale(Mat4(1), local_scale_);
  return parent_ ? parent_->local_to_world() * local : local;
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

Vec3 GameObject::euler() const {
  return euler_from_quat(rotation());
}

Vec3 GameObject::lossy_scale() const {
  return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

Vec3 GameObject::transform_point(Vec3 local) const {
  Vec3 p = local_position_ + local_rotation_ * (local_scale_ * local);
  return parent_ ? parent_->transform_point(p) : p;
}

Vec3 GameObject::inverse_transform_point(Vec3 world) const {
  const Vec3 in_parent = parent_ ? parent_->inverse_transform_point(world) : world;
  return (glm::inverse(local_rotation_) * (in_parent - local_position_)) / local_scale_;
}

void GameObject::set_position(Vec3 p) {
  set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

void GameObject::set_rotation(Quat q) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

uint32_t GameObject::transform_revision() const {
  return parent_ ? revision_ + parent_->transform_revision() : revision_;
}

Component& GameObject::add(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  scene_->register_component(c);
  return c;
}

Component* GameObject::get(std::string_view class_name) const {
  for (const auto& c : components_)
    if (class_name == c->class_name()) return c.get();
  return nullptr;
}

}  // namespace uptilt
