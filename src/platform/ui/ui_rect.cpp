#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/canvas.h"

namespace uptilt {

namespace {

// Maps a widget's local reference pixels (its pivot at the origin) to screen pixels.
struct Frame {
  Vec2 origin{0};
  Vec2 scale{1};

  Vec2 to_screen(Vec2 local) const { return origin + scale * local; }
};

// A laid-out widget: its frame and its rectangle in that frame.
struct Placed {
  Frame frame;
  UiBox local;
};

Placed place_child(const Placed& parent, const GameObject& object) {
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

  Placed out;
  const Vec3 scale = object.local_scale();
  out.frame.origin = parent.frame.to_screen(pivot_point);
  out.frame.scale = parent.frame.scale * Vec2{scale.x, scale.y};
  out.local.min = -size * rect->pivot;
  out.local.max = size * (Vec2{1} - rect->pivot);
  return out;
}

}  // namespace

float canvas_scale(Vec2 screen_pixels, Vec2 reference_resolution) {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  return std::min(screen_pixels.x / reference_resolution.x,
                  screen_pixels.y / reference_resolution.y);
}

UiBox ui_screen_box(const GameObject& object, Vec2 screen_pixels) {
  std::vector<const GameObject*> chain;  // from `object` up to the canvas or the root
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if ((canvas = o->get<Canvas>())) break;
    chain.push_back(o);
  }
  if (canvas && chain.empty()) return UiBox{Vec2{0}, screen_pixels};

  const float scale =
      canvas_scale(screen_pixels, canvas ? canvas->reference_resolution : Vec2{1280, 720});
  Placed placed;
  placed.frame.scale = Vec2{scale};
  placed.local.max = scale > 0 ? screen_pixels / scale : Vec2{0};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = place_child(placed, **it);

  // A negative scale mirrors the rectangle; report it with min below max.
  const Vec2 a = placed.frame.to_screen(placed.local.min);
  const Vec2 b = placed.frame.to_screen(placed.local.max);
  return UiBox{glm::min(a, b), glm::max(a, b)};
}

}  // namespace uptilt
