#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/revision.h"

namespace uptilt {

Scene::Scene(Engine& engine, int build_index, std::string name)
    : engine_(&engine),
      build_index_(build_index),
      name_(std::move(name)),
      revision_(fresh_revision()) {}

void Scene::objects_changed() {
  revision_ = fresh_revision();
}

Scene::~Scene() {
  // Components see the scene end while every peer still exists.
  for (Component* c : components_)
    if (c && c->live_) {
      c->live_ = false;
      c->on_disable();
    }
  for (Component* c : components_)
    if (c && c->awoken_) c->on_destroy();
  components_.clear();
  fixed_phase_.clear();
  frame_phase_.clear();
  joining_.clear();
  roots_.clear();
  by_name_.clear();
  owned_.clear();
  modules_by_type_.clear();
  modules_.clear();
}

GameObject& Scene::create(std::string name, GameObject* parent) {
  owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *owned_.back();
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
  if (parent) object.refresh_active(parent->active_in_hierarchy_);
  index_name(object);
  return object;
}

void Scene::index_name(GameObject& object) {
  by_name_[object.name_].push_back(&object);
  objects_changed();
}

void Scene::unindex_name(GameObject& object) {
  objects_changed();
  auto it = by_name_.find(object.name_);
  if (it == by_name_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  if (list.empty()) by_name_.erase(it);
}

GameObject* Scene::find(std::string_view name) const {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy_ && !o->destroyed_) return o;
  return nullptr;
}

GameObject* Scene::find_any(std::string_view name) const {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (!o->destroyed_) return o;
  return nullptr;
}

namespace {
void collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children()) collect(c, out);
}
}  // namespace

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> out;
  out.reserve(owned_.size());
  for (GameObject* r : roots_) collect(r, out);
  return out;
}

std::vector<GameObject*> Scene::find_prefix(std::string_view prefix) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects())
    if (o->active_in_hierarchy() && !o->destroyed_ && o->name().starts_with(prefix))
      out.push_back(o);
  return out;
}

Component* Scene::find_component(std::string_view class_name) const {
  for (Component* c : components_)
    if (c && c->object().active_in_hierarchy() && class_name == c->class_name()) return c;
  return nullptr;
}

void Scene::register_component(Component& component) {
  components_.push_back(&component);
  component.order_ = next_order_++;
  component.pending_ = true;
  pending_start_.push_back(&component);
  if (!begun_ || !component.object().active_in_hierarchy()) return;
  component.awoken_ = true;
  component.awake();
  enable_component(component);
}

Component& Scene::add_component(GameObject& object, std::unique_ptr<Component> component) {
  return object.add(std::move(component));
}

void Scene::enable_component(Component& c) {
  if (c.enabled_ && !c.live_ && c.object().active_in_hierarchy()) {
    c.live_ = true;
    c.on_enable();
    if (!c.started_ && !c.pending_) {
      c.pending_ = true;
      pending_start_.push_back(&c);
    }
    join_phases(c);
  }
}

void Scene::join_phases(Component& c) {
  if (c.joining_ || !c.started_ || !c.live_) return;
  if ((c.in_fixed_phase_ || c.lacks_fixed_update_) && (c.in_frame_phase_ || c.lacks_update_))
    return;
  c.joining_ = true;
  joining_.push_back(&c);
}

void Scene::merge_joining() {
  if (joining_.empty()) return;
  auto by_order = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  auto join = [&](std::vector<Component*>& phase, Component* c, bool lacks, bool& in_phase) {
    if (lacks || in_phase) return;
    in_phase = true;
    phase.insert(std::lower_bound(phase.begin(), phase.end(), c, by_order), c);
  };
  for (Component* c : joining_) {
    if (!c) continue;
    c->joining_ = false;
    if (!c->live_) continue;
    join(fixed_phase_, c, c->lacks_fixed_update_, c->in_fixed_phase_);
    join(frame_phase_, c, c->lacks_update_, c->in_frame_phase_);
  }
  joining_.clear();
}

void Scene::drop_idle(std::vector<Component*>& phase, bool Component::*lacks,
                      bool Component::*in_phase) {
  // Disabled ones join again when they are enabled next; those without the phase never do.
  std::erase_if(phase, [=](Component* c) {
    if (!c || (c->live_ && !(c->*lacks))) return false;
    c->*in_phase = false;
    return true;
  });
}

void Scene::disable_component(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.on_disable();
  }
}

void Scene::activate(GameObject& object) {
  if (!object.active_in_hierarchy_) return;
  // Awake and on_enable per object, as the objects appear depth first.
  for (auto& c : object.components_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    enable_component(*c);
  }
  for (GameObject* child : object.children_) activate(*child);
}

void Scene::deactivate(GameObject& object) {
  for (auto& c : object.components_) disable_component(*c);
  for (GameObject* child : object.children_) deactivate(*child);
}

void Scene::begin() {
  begun_ = true;
  for (GameObject* r : std::vector<GameObject*>(roots_)) activate(*r);
}

void Scene::run_pending_starts() {
  if (pending_start_.empty()) return;
  // start may create objects; those join the list and start in this same pass.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i];
    if (!c || c->started_ || !c->active_and_enabled()) continue;
    c->started_ = true;
    c->start();
    join_phases(*c);
  }
  // Those not live leave too, and come back when they are enabled: an inactive object's
  // components cost nothing per frame.
  std::erase_if(pending_start_, [](Component* c) {
    if (c && !c->started_ && c->live_) return false;
    if (c) c->pending_ = false;
    return true;
  });
}

void Scene::fixed_step(float dt) {
  merge_joining();
  // By index, the list fixed while it runs: what a handler enables joins before the next loop,
  // what it disables or destroys is skipped now and dropped after.
  bool idle = false;
  for (size_t i = 0; i < fixed_phase_.size(); ++i) {
    Component* c = fixed_phase_[i];
    if (!c) continue;
    if (!c->live_) {
      idle = true;
      continue;
    }
    c->fixed_update();
    idle |= c->lacks_fixed_update_;
  }
  if (idle) drop_idle(fixed_phase_, &Component::lacks_fixed_update_, &Component::in_fixed_phase_);
  for (auto& m : modules_) m->fixed_step(dt);
  ++steps_in_scene_;
}

void Scene::frame_update() {
  merge_joining();
  bool idle = false;
  for (size_t i = 0; i < frame_phase_.size(); ++i) {
    Component* c = frame_phase_[i];
    if (!c) continue;
    if (!c->live_) {
      idle = true;
      continue;
    }
    c->update();
    idle |= c->lacks_update_;
  }
  if (idle) drop_idle(frame_phase_, &Component::lacks_update_, &Component::in_frame_phase_);
  for (auto& m : modules_) m->frame_update();
}

void Scene::send_collision_enter(GameObject& object, const Collision& collision) {
  for (auto& c : object.components_)
    if (c->live_) c->on_collision_enter(collision);
}

void Scene::send_collision_stay(GameObject& object, const Collision& collision) {
  for (auto& c : object.components_)
    if (c->live_) c->on_collision_stay(collision);
}

void Scene::send_trigger_enter(GameObject& object, GameObject& trigger) {
  for (auto& c : object.components_)
    if (c->live_) c->on_trigger_enter(trigger);
}

GameObject& Scene::copy_tree(const GameObject& original, GameObject* parent) {
  GameObject& copy = create(original.name_, parent);
  copy.local_position_ = original.local_position_;
  copy.local_rotation_ = original.local_rotation_;
  copy.local_scale_ = original.local_scale_;
  copy.active_self_ = original.active_self_;
  copy.refresh_active(parent ? parent->active_in_hierarchy_ : true);
  for (const GameObject* child : original.children_) copy_tree(*child, &copy);
  return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
  // Build the whole tree before any life-cycle call, so awake sees every child.
  const bool was_begun = begun_;
  begun_ = false;
  GameObject& copy = copy_tree(original, parent);
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  std::vector<GameObject*> from{const_cast<GameObject*>(&original)}, to{&copy};
  for (size_t i = 0; i < from.size(); ++i) {
    for (const auto& c : from[i]->components_) to[i]->add(c->clone());
    for (size_t k = 0; k < from[i]->children_.size(); ++k) {
      from.push_back(from[i]->children_[k]);
      to.push_back(to[i]->children_[k]);
    }
  }
  begun_ = was_begun;
  if (begun_) activate(copy);
  return copy;
}

void Scene::clear_moved() {
  for (GameObject* o : moved_) o->listed_moved_ = false;
  moved_.clear();
}

void Scene::destroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  objects_changed();
  to_destroy_.push_back(&object);
  for (GameObject* c : object.children_) destroy(*c);
}

void Scene::flush_destroyed() {
  if (to_destroy_.empty()) return;
  std::vector<GameObject*> doomed;
  doomed.swap(to_destroy_);
  for (GameObject* o : doomed) {
    for (auto& c : o->components_) {
      disable_component(*c);
      if (c->awoken_) c->on_destroy();
      std::replace(components_.begin(), components_.end(), c.get(),
                   static_cast<Component*>(nullptr));
      std::replace(pending_start_.begin(), pending_start_.end(), c.get(),
                   static_cast<Component*>(nullptr));
      for (auto* phase : {&fixed_phase_, &frame_phase_, &joining_})
        std::replace(phase->begin(), phase->end(), c.get(), static_cast<Component*>(nullptr));
    }
  }
  for (GameObject* o : doomed) {
    unindex_name(*o);
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
  }
  std::erase_if(moved_, [](const GameObject* o) { return o->destroyed_; });
  // Parents are destroyed with their children: drop children first so no dangling parent.
  std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  std::erase(components_, nullptr);
  std::erase(pending_start_, nullptr);
  std::erase(fixed_phase_, nullptr);
  std::erase(frame_phase_, nullptr);
  std::erase(joining_, nullptr);
}

}  // namespace uptilt
