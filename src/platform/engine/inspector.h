#pragma once
// Field inspection: every component lists its fields by name to an Inspector, which may read
// them (the console, a debug overlay) or write them (the scene loader, the console's setfield).
// One visit serves both directions, so a field is named in exactly one place.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/math.h"

namespace uptilt {

class GameObject;
class Component;

class Inspector {
 public:
  virtual ~Inspector() = default;

  virtual void field(const char* name, float& value) = 0;
  virtual void field(const char* name, int32_t& value) = 0;
  virtual void field(const char* name, bool& value) = 0;
  virtual void field(const char* name, std::string& value) = 0;
  virtual void field(const char* name, Vec2& value) = 0;
  virtual void field(const char* name, Vec3& value) = 0;
  virtual void field(const char* name, Vec4& value) = 0;

  // Fixed-size arrays; a writer may change elements but never the length.
  virtual void field(const char* name, std::span<float> values) = 0;
  virtual void field(const char* name, std::span<int32_t> values) = 0;
  virtual void field(const char* name, std::span<std::string> values) = 0;
  virtual void field(const char* name, std::span<GameObject*> values) = 0;

  // A reference to a scene object, written by name. Returns true when the visitor changed it.
  virtual bool object_ref(const char* name, GameObject*& value) = 0;

  // A reference to a component, stored in scene files as the name of the object holding it.
  template <class T>
  requires std::derived_from<T, Component>
  void field(const char* name, T*& value);

  void field(const char* name, GameObject*& value) { object_ref(name, value); }

  // True for visitors that only read; lets a component skip work done to prepare a write.
  virtual bool reading() const { return false; }
};

}  // namespace uptilt
