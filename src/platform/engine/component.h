#pragma once
// The base of every behaviour and every built-in engine component. The engine calls the
// life-cycle operations at fixed points; a component reaches the engine only through its
// object's scene.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class Engine;
class GameObject;
class Inspector;
class Scene;
class Component;

// A contact between two colliders, as seen from the body receiving it.
struct Collision {
  GameObject* other = nullptr;  // the object of the other collider
  Component* other_collider = nullptr;
  Vec3 normal{0, 1, 0};       // from the other collider towards this body
  Vec3 point{0};              // world position of the deepest contact point
  Vec3 relative_velocity{0};  // this body's velocity minus the other's, m/s
};

// One address per class: GameObject::get finds a final component class by comparing it, and a
// scene its modules, for a fraction of a dynamic_cast or type_index (whose type names compare
// and hash as strings).
template <class T>
const void* class_tag_of() {
  static constexpr char tag = 0;
  return &tag;
}

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The class name used in scene files, the console and the inspector.
  virtual const char* class_name() const = 0;
  // A copy with the same field values, not yet attached (instantiate of a template).
  virtual std::unique_ptr<Component> clone() const = 0;
  // class_tag_of the class that declared itself with UPTILT_COMPONENT, else null.
  virtual const void* class_tag() const { return nullptr; }

  GameObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool active_and_enabled() const;

  // Life cycle. awake once when the object is first active; on_enable/on_disable when the
  // component becomes or stops being active and enabled; start once before its first step.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  // A class without its own fixed_update or update lands here once and is not called for that
  // phase again.
  virtual void fixed_update() { lacks_fixed_update_ = true; }
  virtual void update() { lacks_update_ = true; }
  virtual void on_destroy() {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_collision_stay(const Collision&) {}
  virtual void on_trigger_enter(GameObject& /*trigger*/) {}

  // Lists the fields by name; see inspector.h.
  virtual void inspect(Inspector&) {}

  // Calls a public operation by name (buttons, sliders, the console). Returns false with a
  // reason in `error` when there is no such operation or the arguments do not fit.
  virtual bool invoke(std::string_view operation, std::span<const std::string> args,
                      std::string& error);

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // on_enable seen without a matching on_disable
  bool lacks_fixed_update_ = false;
  bool lacks_update_ = false;
  bool in_fixed_phase_ = false;  // in the scene's lists of calls
  bool in_frame_phase_ = false;
  bool joining_ = false;  // waiting to join them
  bool pending_ = false;  // in the scene's list of starts to run
  uint64_t order_ = 0;    // creation order within the scene
};

// Declares class_name(), clone() and class_tag() for a component class.
#define UPTILT_COMPONENT(Type)                                  \
 public:                                                        \
  static constexpr const char* kClassName = #Type;              \
  using TaggedClass = Type;                                     \
  const char* class_name() const override {                     \
    return kClassName;                                          \
  }                                                             \
  std::unique_ptr<::uptilt::Component> clone() const override { \
    return std::make_unique<Type>(*this);                       \
  }                                                             \
  const void* class_tag() const override {                      \
    return ::uptilt::class_tag_of<Type>();                      \
  }

}  // namespace uptilt
