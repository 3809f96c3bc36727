#pragma once
// A component with one field of every kind, for loader and console tests.

#include <array>

#include "platform/engine/object.h"

namespace uptilt::test {

class Probe : public Component {
  UPTILT_COMPONENT(Probe)
 public:
  float rate = 1.5f;
  int32_t count = 3;
  bool flag = false;
  std::string label = "probe";
  Vec3 offset{0};
  Vec4 color{1};
  std::array<float, 4> table{};
  std::array<GameObject*, 3> gates{};
  GameObject* target = nullptr;
  Probe* peer = nullptr;

  void inspect(Inspector& in) override {
    in.field("rate", rate);
    in.field("count", count);
    in.field("flag", flag);
    in.field("label", label);
    in.field("offset", offset);
    in.field("color", color);
    in.field("table", std::span<float>(table));
    in.field("gates", std::span<GameObject*>(gates));
    in.field("target", target);
    in.field("peer", peer);
  }
};

}  // namespace uptilt::test
