#pragma once
// Text blocks on a draw list: line breaks, word wrap, alignment and the readability shadow.
// Boxes here are ImGui screen coordinates (origin top left, y down).

#include <imgui.h>

#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class UiFonts;

struct UiTextStyle {
  float line_height = 16;  // screen pixels
  Vec2 align{0, 1};        // where the block sits in the box, (0, 0) bottom left
  Vec4 color{1};           // opacity already applied
  bool wrap = true;        // break lines wider than the box at word boundaries
};

// Draws `text` in `box`; lines break at "\n" and "\r\n". Light text gets a soft dark shadow.
// Text may overflow the box vertically, as a label over its panel does. No heap allocation.
void draw_text_block(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 min,
                     ImVec2 max, const UiTextStyle& style);

// One line, clipped to the box and scrolled so that its end stays visible (an input field).
// Returns the x after the last glyph, where a caret goes.
float draw_text_line(ImDrawList& list, const UiFonts& fonts, std::string_view text, ImVec2 min,
                     ImVec2 max, const UiTextStyle& style);

// Packs an RGBA colour of 0 … 1 channels.
ImU32 ui_color(Vec4 c);

}  // namespace uptilt
