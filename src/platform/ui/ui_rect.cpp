#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"

namespace uptilt {

namespace {

// `object` inside `parent`, `object` holding no Canvas.
UiPlacement place_inside(const UiPlacement& parent, const GameObject& object) {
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

// Climbs to the canvas on the stack, one frame per ancestor, and lays out on the way back.
UiPlacement placement_of(const GameObject& object, Vec2 screen_pixels) {
  if (const Canvas* canvas = object.get<Canvas>())
    return place_canvas(screen_pixels, canvas->reference_resolution);
  const GameObject* parent = object.parent();
  return place_inside(parent ? placement_of(*parent, screen_pixels) : place_canvas(screen_pixels),
                      object);
}

}  // namespace

float canvas_scale(Vec2 screen_pixels, Vec2 reference_resolution) {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  return std::min(screen_pixels.x / reference_resolution.x,
                  screen_pixels.y / reference_resolution.y);
}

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
  return place_inside(parent, object);
}

UiBox ui_screen_box(const GameObject& object, Vec2 screen_pixels) {
  // Exactly the screen, which scaling to reference pixels and back could miss by a rounding.
  if (object.get<Canvas>()) return UiBox{Vec2{0}, screen_pixels};
  return placement_of(object, screen_pixels).screen_box();
}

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
