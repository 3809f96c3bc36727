#include "platform/ui/imgui/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/imgui/ui_text.h"

namespace uptilt {

namespace {

constexpr int kRingSegments = 48;

Vec4 with_alpha(Vec4 c, float a) {
  return Vec4{c.x, c.y, c.z, a};
}

// A ring whose colour runs from `inner` at r0 to `outer` at r1: soft glows and shadows that
// ImGui's flat fills cannot make. r0 = 0 gives a disc with a radial gradient.
void gradient_ring(ImDrawList& list, ImVec2 c, float r0, float r1, ImU32 inner, ImU32 outer) {
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  list.PrimReserve(kRingSegments * 6, kRingSegments * 2);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (int i = 0; i < kRingSegments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / kRingSegments;
    const float dx = std::cos(a), dy = std::sin(a);
    list.PrimWriteVtx(ImVec2{c.x + r0 * dx, c.y + r0 * dy}, uv, inner);
    list.PrimWriteVtx(ImVec2{c.x + r1 * dx, c.y + r1 * dy}, uv, outer);
  }
  for (int i = 0; i < kRingSegments; ++i) {
    const int j = (i + 1) % kRingSegments;
    const auto in_i = static_cast<ImDrawIdx>(base + 2 * i),
               out_i = static_cast<ImDrawIdx>(in_i + 1);
    const auto in_j = static_cast<ImDrawIdx>(base + 2 * j),
               out_j = static_cast<ImDrawIdx>(in_j + 1);
    list.PrimWriteIdx(in_i);
    list.PrimWriteIdx(out_i);
    list.PrimWriteIdx(out_j);
    list.PrimWriteIdx(in_i);
    list.PrimWriteIdx(out_j);
    list.PrimWriteIdx(in_j);
  }
}

void draw_rounded(ImDrawList& list, ImVec2 min, ImVec2 max, Vec4 color, float scale) {
  const float rounding = panel_rounding(min, max, scale);
  // A soft shadow all round, as rings outside the edge only, so that a translucent panel keeps
  // its exact tint: fading strokes of growing offset.
  const float w = std::max(1.0f, 1.2f * scale);
  constexpr float kShadow[] = {0.16f, 0.09f, 0.04f};
  for (int i = 0; i < 3; ++i) {
    const float d = (i + 0.5f) * w;
    list.AddRect(ImVec2{min.x - d, min.y - d}, ImVec2{max.x + d, max.y + d},
                 ui_color({0, 0, 0, kShadow[i] * color.w}), rounding + d, 0, w);
  }
  list.AddRectFilled(min, max, ui_color(color), rounding);
  // A faint light rim keeps a dark panel's edge visible over dark ground.
  const float inset = 0.5f;
  list.AddRect(ImVec2{min.x + inset, min.y + inset}, ImVec2{max.x - inset, max.y - inset},
               ui_color({1, 1, 1, 0.16f * color.w}), rounding, 0, std::max(1.0f, scale));
}

void draw_lamp(ImDrawList& list, ImVec2 min, ImVec2 max, Vec4 color) {
  const ImVec2 c{0.5f * (min.x + max.x), 0.5f * (min.y + max.y)};
  const float r = 0.5f * std::min(max.x - min.x, max.y - min.y);
  const float a = color.w;
  gradient_ring(list, c, r * 0.9f, r * 1.75f, ui_color(with_alpha(color, 0.55f * a)),
                ui_color(with_alpha(color, 0)));
  list.AddCircleFilled(c, r, ui_color(color), kRingSegments);
  // A hot centre and a highlight up left make it read as a lit bulb, not a flat dot.
  const Vec4 hot = glm::mix(color, Vec4{1, 1, 0.9f, a}, 0.55f);
  gradient_ring(list, c, 0, r * 0.85f, ui_color(with_alpha(hot, 0.9f * a)),
                ui_color(with_alpha(color, 0)));
  const ImVec2 h{c.x - 0.32f * r, c.y - 0.36f * r};
  gradient_ring(list, h, 0, r * 0.38f, ui_color({1, 1, 1, 0.7f * a}), ui_color({1, 1, 1, 0}));
  list.AddCircle(c, r - 0.5f, ui_color({0, 0, 0, 0.35f * a}), kRingSegments, 1.5f);
}

}  // namespace

float panel_rounding(ImVec2 min, ImVec2 max, float scale) {
  return std::min(14 * scale, 0.5f * std::min(max.x - min.x, max.y - min.y));
}

void draw_picture(ImDrawList& list, std::string_view picture, ImVec2 min, ImVec2 max, Vec4 color,
                  float scale) {
  if (color.w <= 0 || max.x <= min.x || max.y <= min.y) return;
  if (picture == kPictureRounded) {
    draw_rounded(list, min, max, color, scale);
  } else if (picture == kPictureLamp) {
    draw_lamp(list, min, max, color);
  } else if (picture == kPictureCircle) {
    const ImVec2 c{0.5f * (min.x + max.x), 0.5f * (min.y + max.y)};
    list.AddCircleFilled(c, 0.5f * std::min(max.x - min.x, max.y - min.y), ui_color(color),
                         kRingSegments);
  } else {
    list.AddRectFilled(min, max, ui_color(color));
  }
}

void draw_texture(ImDrawList& list, unsigned texture, ImVec2 min, ImVec2 max, Vec4 color) {
  if (texture == 0 || color.w <= 0 || max.x <= min.x || max.y <= min.y) return;
  // The first row uploaded is the bottom one, so v runs from 1 at the top to 0 at the bottom.
  list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), min, max,
                ImVec2{0, 1}, ImVec2{1, 0}, ui_color(color));
}

void draw_slider(ImDrawList& list, ImVec2 a, ImVec2 b, float knob_radius, float t, float opacity,
                 bool held) {
  const float half = std::max(1.5f, 0.3f * knob_radius);
  const ImVec2 knob{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  auto bar = [&](ImVec2 from, ImVec2 to, ImU32 color) {
    const ImVec2 lo{std::min(from.x, to.x) - half, std::min(from.y, to.y) - half};
    const ImVec2 hi{std::max(from.x, to.x) + half, std::max(from.y, to.y) + half};
    list.AddRectFilled(lo, hi, color, half);
  };
  bar(a, b, ui_color({0, 0, 0, 0.5f * opacity}));
  bar(a, knob, ui_color(with_alpha(kUiAccent, opacity)));
  const float r = knob_radius * (held ? 0.95f : 0.8f);
  gradient_ring(list, ImVec2{knob.x, knob.y + 0.15f * r}, r * 0.8f, r * 1.35f,
                ui_color({0, 0, 0, 0.35f * opacity}), ui_color({0, 0, 0, 0}));
  list.AddCircleFilled(knob, r, ui_color({1, 1, 1, opacity}), kRingSegments);
  list.AddCircle(knob, r - 0.5f, ui_color({0, 0, 0, 0.2f * opacity}), kRingSegments, 1);
}

void draw_focus_outline(ImDrawList& list, ImVec2 min, ImVec2 max, float opacity, float scale) {
  const float w = std::max(1.5f, 2 * scale);
  list.AddRect(ImVec2{min.x + 0.5f * w, min.y + 0.5f * w},
               ImVec2{max.x - 0.5f * w, max.y - 0.5f * w}, ui_color(with_alpha(kUiAccent, opacity)),
               panel_rounding(min, max, scale), 0, w);
}

void draw_focus_ring(ImDrawList& list, ImVec2 min, ImVec2 max, float opacity, float scale) {
  const float w = std::max(2.0f, 3 * scale);
  const float out = w + std::max(1.0f, scale);
  const ImVec2 a{min.x - out + 0.5f * w, min.y - out + 0.5f * w};
  const ImVec2 b{max.x + out - 0.5f * w, max.y + out - 0.5f * w};
  list.AddRect(a, b, ui_color({0.6f, 0.9f, 1.0f, opacity}), panel_rounding(a, b, scale) + out, 0,
               w);
}

void draw_caret(ImDrawList& list, float x, float top, float bottom, float opacity, float scale) {
  const float w = std::max(1.0f, 2 * scale);
  list.AddRectFilled(ImVec2{std::round(x), top}, ImVec2{std::round(x) + w, bottom},
                     ui_color({1, 1, 1, opacity}));
}

}  // namespace uptilt
