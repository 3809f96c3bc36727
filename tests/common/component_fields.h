#pragma once
// One field of a component, found by the name the component lists it under, read or written as
// the console's field and setfield do.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"

namespace uptilt::test {

// Reads one field of a component by the name it lists it under.
template <class T>
class FieldReader final : public Inspector {
 public:
  explicit FieldReader(const char* name) : name_(name) {}
  bool found = false;
  T value{};

  void field(const char* n, float& v) override { take(n, v); }
  void field(const char* n, int32_t& v) override { take(n, v); }
  void field(const char* n, bool& v) override { take(n, v); }
  void field(const char* n, std::string& v) override { take(n, v); }
  void field(const char* n, Vec2& v) override { take(n, v); }
  void field(const char* n, Vec3& v) override { take(n, v); }
  void field(const char* n, Vec4& v) override { take(n, v); }
  void field(const char* n, std::span<float> v) override { take_span(n, v); }
  void field(const char* n, std::span<int32_t> v) override { take_span(n, v); }
  void field(const char* n, std::span<std::string> v) override { take_span(n, v); }
  void field(const char* n, std::span<GameObject*> v) override { take_span(n, v); }
  bool object_ref(const char* n, GameObject*& v) override {
    take(n, v);
    return false;
  }
  bool reading() const override { return true; }

 private:
  template <class U>
  void take(const char* n, U& v) {
    if constexpr (std::is_same_v<U, T>)
      if (std::strcmp(n, name_) == 0) {
        value = v;
        found = true;
      }
  }
  template <class U>
  void take_span(const char* n, std::span<U> v) {
    if constexpr (std::is_same_v<std::vector<U>, T>)
      if (std::strcmp(n, name_) == 0) {
        value.assign(v.begin(), v.end());
        found = true;
      }
  }
  const char* name_;
};

// The field `name` of type T; a test failure when the component has none.
template <class T>
T field_of(Component& c, const char* name) {
  FieldReader<T> reader(name);
  c.inspect(reader);
  EXPECT_TRUE(reader.found) << "no field " << name << " of that type";
  return reader.value;
}

// Writes the field `name` of type T (scalars only); the others are passed by untouched.
template <class T>
class FieldWriter final : public Inspector {
 public:
  FieldWriter(const char* name, T value) : name_(name), value_(std::move(value)) {}
  bool found = false;

  void field(const char* n, float& v) override { put(n, v); }
  void field(const char* n, int32_t& v) override { put(n, v); }
  void field(const char* n, bool& v) override { put(n, v); }
  void field(const char* n, std::string& v) override { put(n, v); }
  void field(const char* n, Vec2& v) override { put(n, v); }
  void field(const char* n, Vec3& v) override { put(n, v); }
  void field(const char* n, Vec4& v) override { put(n, v); }
  void field(const char*, std::span<float>) override {}
  void field(const char*, std::span<int32_t>) override {}
  void field(const char*, std::span<std::string>) override {}
  void field(const char*, std::span<GameObject*>) override {}
  bool object_ref(const char*, GameObject*&) override { return false; }

 private:
  template <class U>
  void put(const char* n, U& v) {
    if constexpr (std::is_same_v<U, T>)
      if (std::strcmp(n, name_) == 0) {
        v = value_;
        found = true;
      }
  }
  const char* name_;
  T value_;
};

// Sets the field `name` of type T, as the console's setfield does; a test failure when the
// component has none.
template <class T>
void set_field_of(Component& c, const char* name, T value) {
  FieldWriter<T> writer(name, std::move(value));
  c.inspect(writer);
  EXPECT_TRUE(writer.found) << "no field " << name << " of that type";
}

}  // namespace uptilt::test
