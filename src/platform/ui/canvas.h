#pragma once
// The roots and groups of a user-interface tree.

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

class GameObject;

// The root of a user-interface tree, covering the whole screen. Its descendants are laid out in
// reference pixels (see ui_rect.h) and drawn over every camera.
class Canvas : public Component {
  UPTILT_COMPONENT(Canvas)
 public:
  Vec2 reference_resolution{1280, 720};  // reference pixels spanning the screen at scale 1
  int32_t sort_order = 0;                // canvases draw in rising order
  // Tab, the arrow keys, Return and a controller's hat move a focus over its buttons and
  // sliders (a screen without a keyboard focus of its own, where the arrows fly nothing).
  bool keyboard_navigation = false;

  void inspect(Inspector& v) override {
    v.field("reference_resolution", reference_resolution);
    v.field("sort_order", sort_order);
    v.field("keyboard_navigation", keyboard_navigation);
  }
};

// An opacity for a subtree; groups nested inside each other multiply.
class CanvasGroup : public Component {
  UPTILT_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;  // 0 … 1

  void inspect(Inspector& v) override { v.field("alpha", alpha); }
};

// The product of the alphas of the enabled CanvasGroups on `object` and its ancestors; 1 without
// any. Cost: one component scan per ancestor.
float effective_alpha(const GameObject& object);

}  // namespace uptilt
