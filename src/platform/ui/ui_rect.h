#pragma once
// Widget rectangles and their layout on the screen.
//
// Units: a canvas spans the screen and measures it in reference pixels; the scale from
// reference to screen pixels is min(w / 1280, h / 720) for the default reference resolution, so
// the reference area always fits and a wider or taller screen shows more reference pixels along
// the longer side. Anchors stick a widget to its parent's edges on a screen of any shape.
//
// A widget's rectangle, in its parent's reference pixels:
//   anchor span  A = parent.min + parent.size × anchor_min … parent.min + parent.size × anchor_max
//   size         A.size + size               (size is the whole size when the anchors coincide)
//   pivot point  lerp(A.min, A.max, pivot) + offset + the object's local position (x, y)
// The rectangle is placed with its pivot on the pivot point, then scaled about it by the object's
// local scale (x, y), which also scales its children. Rotation is not applied. An object without
// a UiRect inside a canvas fills its parent (anchors 0 … 1, size 0).

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"

namespace uptilt {

class GameObject;

class UiRect : public Component {
  UPTILT_COMPONENT(UiRect)
 public:
  Vec2 anchor_min{0.5f};  // fractions of the parent rectangle, (0, 0) its bottom left
  Vec2 anchor_max{0.5f};
  Vec2 pivot{0.5f};  // fraction of this rectangle placed on the pivot point
  Vec2 offset{0};    // pivot point from the anchors' reference point, reference pixels
  Vec2 size{100};    // reference pixels, added to the anchor span

  void inspect(Inspector& v) override {
    v.field("anchor_min", anchor_min);
    v.field("anchor_max", anchor_max);
    v.field("pivot", pivot);
    v.field("offset", offset);
    v.field("size", size);
  }
};

// An axis-aligned rectangle; screen pixels with the origin at the bottom left, like the pointer.
struct UiBox {
  Vec2 min{0};
  Vec2 max{0};

  Vec2 size() const { return max - min; }
  // Left and bottom edges inside, right and top edges outside.
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// Screen pixels per reference pixel.
float canvas_scale(Vec2 screen_pixels, Vec2 reference_resolution = {1280, 720});

// A widget laid out: its rectangle in its own reference pixels (its pivot at the origin) and
// the map from those to screen pixels. Built top-down, one step per object and no allocation,
// so the drawing walk lays out a frame from each parent's placement.
struct UiPlacement {
  Vec2 origin{0};  // screen pixels of the local origin
  Vec2 scale{1};   // screen pixels per local reference pixel
  UiBox local;

  UiBox screen_box() const;
};

// A canvas object: the whole screen, in the canvas's reference pixels.
UiPlacement place_canvas(Vec2 screen_pixels, Vec2 reference_resolution = {1280, 720});
// `object` inside its parent's placement; a child holding a Canvas starts a canvas again.
UiPlacement place_child(const UiPlacement& parent, const GameObject& object, Vec2 screen_pixels);

// The screen rectangle of `object` on a screen of `screen_pixels`, laid out from the nearest
// ancestor holding a Canvas (or from the root, as if it held a default canvas): the placements
// of the drawing walk. A Canvas object itself covers the whole screen. Cost: one component scan
// per ancestor; no allocation.
UiBox ui_screen_box(const GameObject& object, Vec2 screen_pixels);

// A slider's knob radius in screen pixels: half its rectangle's smaller side.
float slider_knob_radius(const UiBox& box);
// The segment a slider's knob centre travels along, as a box of zero height (horizontal, when
// the rectangle is wider than tall, left to right) or zero width (vertical, bottom to top).
UiBox slider_track(const UiBox& box);

}  // namespace uptilt
