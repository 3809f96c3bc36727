#pragma once
// A loaded scene: its objects, the name index, the life cycle of its components, and the
// per-scene services (modules) such as the physics world.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace uptilt {

class Engine;

// A per-scene service, made fresh for every scene by a factory registered with the Engine.
class SceneModule {
 public:
  virtual ~SceneModule() = default;
  // After every fixed_update of one fixed step (dt in seconds of game time).
  virtual void fixed_step(float /*dt*/) {}
  // After every update of one frame.
  virtual void frame_update() {}
};

// A name found every step. Scene::find of it answers as find of the text does, and searches
// again only when the scene's objects changed since (created, renamed, activated, deactivated,
// destroyed) or another scene is asked. The text is not copied: it must outlive the name.
class ObjectName {
 public:
  constexpr explicit ObjectName(std::string_view name) : name_(name) {}
  std::string_view name() const { return name_; }

 private:
  friend class Scene;
  std::string_view name_;
  mutable uint64_t seen_ = 0;  // the scene's revision at the last search; 0: none yet
  mutable GameObject* found_ = nullptr;
};

class Scene {
 public:
  Scene(Engine& engine, int build_index, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }
  int build_index() const { return build_index_; }
  const std::string& name() const { return name_; }

  // A new object at the origin. Outside of loading, its components get their life cycle as
  // soon as they are added through instantiate or add_component.
  GameObject& create(std::string name, GameObject* parent = nullptr);

  // The first object in creation order with this exact name that is active in the hierarchy.
  // A hash lookup: the flight step calls it every step.
  GameObject* find(std::string_view name) const;
  GameObject* find(const ObjectName& name) const {
    if (name.seen_ != revision_) {
      name.found_ = find(name.name_);
      name.seen_ = revision_;
    }
    return name.found_;
  }
  // Same, inactive objects included.
  GameObject* find_any(std::string_view name) const;
  // Active objects whose name starts with prefix, in scene order (depth first).
  std::vector<GameObject*> find_prefix(std::string_view prefix) const;
  // Every object in scene order (depth first from the roots).
  std::vector<GameObject*> objects() const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // A copy of `original` and its children with fresh components, under `parent` (null: a
  // root), at the original's local pose. Awake and on_enable run at once when it is active.
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Adds a component to a live object, running its life cycle as instantiate does.
  Component& add_component(GameObject& object, std::unique_ptr<Component> component);
  // Marks an object and its children for removal at the end of the frame.
  void destroy(GameObject& object);

  // The first component of T on an active object, in creation order.
  template <class T>
  T* find_component() const {
    for (Component* c : components_)
      if (c && c->object().active_in_hierarchy())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  Component* find_component(std::string_view class_name) const;

  // Looked up every step by components: a scene holds a few modules, found by class tag
  // without hashing a type name.
  template <class T>
  T* module() const {
    for (const auto& [tag, m] : modules_by_type_)
      if (tag == class_tag_of<T>()) return static_cast<T*>(m);
    return nullptr;
  }
  template <class T>
  T& add_module(std::unique_ptr<T> module) {
    T& ref = *module;
    std::erase_if(modules_by_type_, [](const auto& e) { return e.first == class_tag_of<T>(); });
    modules_by_type_.emplace_back(class_tag_of<T>(), module.get());
    modules_.push_back(std::move(module));
    return ref;
  }

  // Objects whose own transform changed (moved, turned, scaled, re-parented) since the last
  // clear_moved, each once, in the order they changed. An object's children move with it
  // without being listed. Kept only once a service asks for it (the physics world), so a scene
  // without one keeps no list; a destroyed object leaves it at the end of the frame.
  void track_moves() { tracking_moves_ = true; }
  const std::vector<GameObject*>& moved() const { return moved_; }
  void clear_moved();

  // Fixed steps run since this scene was created.
  int64_t steps_in_scene() const { return steps_in_scene_; }

  // Life cycle, driven by the Engine.
  void begin();               // awake and on_enable of the loaded objects, in creation order
  void run_pending_starts();  // start of every component that has not started
  void fixed_step(float dt);
  void frame_update();
  void flush_destroyed();
  bool begun() const { return begun_; }

  // Contact and trigger notifications for the components of `object` (physics module).
  void send_collision_enter(GameObject& object, const Collision& collision);
  void send_collision_stay(GameObject& object, const Collision& collision);
  void send_trigger_enter(GameObject& object, GameObject& trigger);

 private:
  friend class GameObject;
  friend class Component;

  // What find answers may have changed: names remembered from before search again.
  void objects_changed();
  void index_name(GameObject& object);
  void unindex_name(GameObject& object);
  void register_component(Component& component);
  void activate(GameObject& object);  // awake/on_enable for a subtree that became active
  void deactivate(GameObject& object);
  void enable_component(Component& component);
  void disable_component(Component& component);
  GameObject& copy_tree(const GameObject& original, GameObject* parent);

  Engine* engine_;
  int build_index_;
  std::string name_;
  std::vector<std::unique_ptr<SceneModule>> modules_;
  std::vector<std::pair<const void*, SceneModule*>> modules_by_type_;  // (class tag, module)
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  // The components the fixed step and the frame call, in creation order: those started and
  // enabled on an active object, but for those found to have no such phase of their own. A
  // component joins through joining_ before the next loop, so a loop never shifts under itself.
  std::vector<Component*> fixed_phase_, frame_phase_, joining_;
  uint64_t next_order_ = 0;
  void join_phases(Component& c);
  void merge_joining();
  static void drop_idle(std::vector<Component*>& phase, bool Component::*lacks,
                        bool Component::*in_phase);
  std::vector<Component*> pending_start_;
  // FNV-1a: names are short and looked up every step (find), where std::hash's call shows.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
      uint64_t h = 14695981039346656037ull;
      for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> by_name_;
  std::vector<GameObject*> to_destroy_;
  std::vector<GameObject*> moved_;
  bool tracking_moves_ = false;
  int64_t steps_in_scene_ = 0;
  bool begun_ = false;
  // Unique among every scene of the process, so a remembered search never matches another
  // scene or an earlier state of this one.
  uint64_t revision_;
};

}  // namespace uptilt
