#pragma once
// Top-down layout for the drawing walk: the same rectangles as ui_screen_box (ui_rect.h), built
// from the parent's placement instead of climbing to the canvas, so that a frame costs one step
// per widget and no allocation.

#include "platform/engine/math.h"
#include "platform/ui/ui_rect.h"

namespace uptilt {

class GameObject;

// A widget laid out: its rectangle in its own reference pixels (its pivot at the origin) and
// the map from those to screen pixels (origin bottom left).
struct UiPlacement {
  Vec2 origin{0};  // screen pixels of the local origin
  Vec2 scale{1};   // screen pixels per local reference pixel
  UiBox local;

  UiBox screen_box() const;
};

// A canvas object: the whole screen, in the canvas's reference pixels.
UiPlacement place_canvas(Vec2 screen_pixels, Vec2 reference_resolution);
// `object` inside its parent's placement; a child holding a Canvas starts a canvas again.
UiPlacement place_child(const UiPlacement& parent, const GameObject& object, Vec2 screen_pixels);

}  // namespace uptilt

namespace uptilt {

// A slider's knob radius in screen pixels: half its rectangle's smaller side.
float slider_knob_radius(const UiBox& box);
// The segment a slider's knob centre travels along, as a box of zero height (horizontal, when
// the rectangle is wider than tall, left to right) or zero width (vertical, bottom to top).
UiBox slider_track(const UiBox& box);

}  // namespace uptilt
