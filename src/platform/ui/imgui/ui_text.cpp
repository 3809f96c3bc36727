#include "platform/ui/imgui/ui_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/ui/imgui/ui_fonts.h"

namespace uptilt {

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
int utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Calls line(begin, end) for every visual line: the text's own lines, each broken at word
// boundaries where it is wider than wrap_width (0: no wrapping).
template <class Line>
void for_each_line(const ImFont& font, float size, std::string_view text, float wrap_width,
                   Line&& line) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = newline ? newline : end;
    if (stop > p && stop[-1] == '\r') --stop;
    const char* s = p;
    while (wrap_width > 0 && s < stop &&
           font.CalcTextSizeA(size, FLT_MAX, 0, s, stop).x > wrap_width) {
      const char* cut = font.CalcWordWrapPositionA(size / font.FontSize, s, stop, wrap_width);
      if (cut <= s) cut = std::min(stop, s + utf8_length(static_cast<unsigned char>(*s)));
      line(s, cut);
      s = cut;
      while (s < stop && blank(*s)) ++s;
    }
    line(s, stop);
    if (!newline) return;
    p = newline + 1;
  }
}

float line_width(const ImFont& font, float size, const char* begin, const char* end) {
  while (end > begin && blank(end[-1])) --end;
  return font.CalcTextSizeA(size, FLT_MAX, 0, begin, end).x;
}

float luminance(Vec4 c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

// The glyphs with a shadow under light text: a soft dark halo all round that separates them
// from a light sky, and a drop below that lifts them off grass.
void draw_glyphs(ImDrawList& list, const ImFont& font, float size, ImVec2 pos,
                 const UiTextStyle& style, const char* begin, const char* end) {
  if (luminance(style.color) > 0.5f) {
    // Two rings of faint copies approximate a blur: dense near the glyphs, thin further out.
    const float rings[][2] = {{std::max(1.0f, size * 0.04f), 0.17f},
                              {std::max(2.0f, size * 0.085f), 0.06f}};
    for (const auto& [r, alpha] : rings) {
      const float q = 0.7071f * r;
      const ImU32 halo = ui_color({0, 0, 0, alpha * style.color.w});
      for (ImVec2 d : {ImVec2{r, 0}, ImVec2{-r, 0}, ImVec2{0, r}, ImVec2{0, -r}, ImVec2{q, q},
                       ImVec2{-q, q}, ImVec2{q, -q}, ImVec2{-q, -q}})
        list.AddText(&font, size, ImVec2{pos.x + d.x, pos.y + d.y}, halo, begin, end);
    }
    const float drop = std::max(1.0f, size * 0.05f);
    list.AddText(&font, size, ImVec2{pos.x + 0.3f * drop, pos.y + drop},
                 ui_color({0, 0, 0, 0.4f * style.color.w}), begin, end);
  }
  list.AddText(&font, size, pos, ui_color(style.color), begin, end);
}

}  // namespace

ImU32 ui_color(Vec4 c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4{std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
             std::clamp(c.w, 0.0f, 1.0f)});
}

void draw_text_block(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 min,
                     ImVec2 max, const UiTextStyle& style) {
  if (text.empty() || style.line_height < 1 || style.color.w <= 0) return;
  const ImFont& font = *fonts.pick(style.line_height);
  const float size = style.line_height;
  const float wrap = style.wrap ? std::max(0.0f, max.x - min.x) : 0.0f;

  int lines = 0;
  for_each_line(font, size, text, wrap, [&](const char*, const char*) { ++lines; });
  const float block = lines * size;
  float y = min.y + (max.y - min.y - block) * (1 - style.align.y);
  for_each_line(font, size, text, wrap, [&](const char* begin, const char* end) {
    const float w = line_width(font, size, begin, end);
    const float x = min.x + (max.x - min.x - w) * style.align.x;
    if (end > begin)
      draw_glyphs(list, font, size, ImVec2{std::round(x), std::round(y)}, style, begin, end);
    y += size;
  });
}

float draw_text_line(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 min,
                     ImVec2 max, const UiTextStyle& style) {
  const ImFont& font = *fonts.pick(style.line_height);
  const float size = style.line_height;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const float w = font.CalcTextSizeA(size, FLT_MAX, 0, begin, end).x;
  const float room = max.x - min.x;
  // Aligned while it fits; once longer, the end stays in view as the player types.
  const float x = w <= room ? min.x + (room - w) * style.align.x : max.x - w;
  const float y = min.y + (max.y - min.y - size) * (1 - style.align.y);
  if (!text.empty() && style.color.w > 0) {
    list.PushClipRect(min, max, true);
    draw_glyphs(list, font, size, ImVec2{std::round(x), std::round(y)}, style, begin, end);
    list.PopClipRect();
  }
  return std::min(x + w, max.x);
}

}  // namespace uptilt
