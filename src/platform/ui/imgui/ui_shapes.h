#pragma once
// The pictures and widget parts, drawn as shapes. Boxes are ImGui screen coordinates (origin top
// left, y down); `scale` is screen pixels per reference pixel, for line widths and roundings;
// colours carry their final opacity.

#include <imgui.h>

#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

// Image::picture names with a shape of their own; any other name draws a plain rectangle.
inline constexpr std::string_view kPictureRounded = "rounded";
inline constexpr std::string_view kPictureLamp = "lamp";
inline constexpr std::string_view kPictureCircle = "circle";

// The accent of active parts: a slider's fill, a focused field's outline.
inline constexpr Vec4 kUiAccent{0.32f, 0.74f, 1.0f, 1.0f};

// Corner radius of a "rounded" panel of that size.
float panel_rounding(ImVec2 min, ImVec2 max, float scale);

void draw_picture(ImDrawList& list, std::string_view picture, ImVec2 min, ImVec2 max, Vec4 color,
                  float scale);

// GL texture `texture` (rows bottom-up, as Image2D holds them) stretched over the box.
void draw_texture(ImDrawList& list, unsigned texture, ImVec2 min, ImVec2 max, Vec4 color);

// A slider with its knob at fraction `t` of `track` (the knob centre's path; see slider_track).
// `held` enlarges the knob while it is dragged.
void draw_slider(ImDrawList& list, ImVec2 track_a, ImVec2 track_b, float knob_radius, float t,
                 float opacity, bool held);

// An input field's focus outline and caret.
void draw_focus_outline(ImDrawList& list, ImVec2 min, ImVec2 max, float opacity, float scale);
// The keyboard's focus on a button or slider: a bright ring just outside the box, clear of the
// control's own tint.
void draw_focus_ring(ImDrawList& list, ImVec2 min, ImVec2 max, float opacity, float scale);
void draw_caret(ImDrawList& list, float x, float top, float bottom, float opacity, float scale);

}  // namespace uptilt
