#include "platform/ui/imgui/ui_layout.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"

namespace uptilt {

UiBox UiPlacement::screen_box() const {
  // A negative scale mirrors the rectangle; report it with min below max.
  const Vec2 a = origin + scale * local.min;
  const Vec2 b = origin + scale * local.max;
  return UiBox{glm::min(a, b), glm::max(a, b)};
}

UiPlacement place_canvas(Vec2 screen_pixels, Vec2 reference_resolution) {
  const float scale = canvas_scale(screen_pixels, reference_resolution);
  UiPlacement p;
  p.scale = Vec2{scale};
  p.local.max = scale > 0 ? screen_pixels / scale : Vec2{0};
  return p;
}

UiPlacement place_child(const UiPlacement& parent, const GameObject& object, Vec2 screen_pixels) {
  if (const Canvas* canvas = object.get<Canvas>())
    return place_canvas(screen_pixels, canvas->reference_resolution);

  static const UiRect kFill = [] {
    UiRect r;
    r.anchor_min = Vec2{0};
    r.anchor_max = Vec2{1};
    r.size = Vec2{0};
    return r;
  }();
  const UiRect* rect = object.get<UiRect>();
  if (!rect) rect = &kFill;

  const Vec2 parent_size = parent.local.size();
  const Vec2 span_min = parent.local.min + parent_size * rect->anchor_min;
  const Vec2 span_max = parent.local.min + parent_size * rect->anchor_max;
  const Vec2 size = (span_max - span_min) + rect->size;
  const Vec3 position = object.local_position();
  const Vec2 pivot_point =
      glm::mix(span_min, span_max, rect->pivot) + rect->offset + Vec2{position.x, position.y};

  UiPlacement out;
  const Vec3 scale = object.local_scale();
  out.origin = parent.origin + parent.scale * pivot_point;
  out.scale = parent.scale * Vec2{scale.x, scale.y};
  out.local.min = -size * rect->pivot;
  out.local.max = size * (Vec2{1} - rect->pivot);
  return out;
}

}  // namespace uptilt

namespace uptilt {

float slider_knob_radius(const UiBox& box) {
  const Vec2 size = box.size();
  return 0.5f * std::min(size.x, size.y);
}

UiBox slider_track(const UiBox& box) {
  const float r = slider_knob_radius(box);
  const Vec2 c = 0.5f * (box.min + box.max);
  if (box.size().x >= box.size().y) return UiBox{{box.min.x + r, c.y}, {box.max.x - r, c.y}};
  return UiBox{{c.x, box.min.y + r}, {c.x, box.max.y - r}};
}

}  // namespace uptilt
