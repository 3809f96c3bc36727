#include "platform/ui/graphics.h"

#include <array>

namespace uptilt {

namespace {

constexpr std::array<std::string_view, 9> kAlignNames = {
    "upper_left",   "upper_center", "upper_right",  "middle_left", "middle_center",
    "middle_right", "lower_left",   "lower_center", "lower_right"};

}  // namespace

void show_picture(Image& image, std::string name, std::shared_ptr<Image2D> pixels) {
  image.picture = std::move(name);
  image.texture = std::move(pixels);
}

std::string_view text_align_name(TextAlign align) {
  return kAlignNames[static_cast<size_t>(align)];
}

std::optional<TextAlign> text_align_from_name(std::string_view name) {
  for (size_t i = 0; i < kAlignNames.size(); ++i)
    if (kAlignNames[i] == name) return static_cast<TextAlign>(i);
  return std::nullopt;
}

Vec2 text_align_fraction(TextAlign align) {
  const auto i = static_cast<int>(align);
  return Vec2{0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

void Text::inspect(Inspector& v) {
  v.field("text", text);
  v.field("color", color);
  v.field("font_size", font_size);
  std::string name(text_align_name(alignment));
  v.field("alignment", name);
  if (auto parsed = text_align_from_name(name)) alignment = *parsed;
}

}  // namespace uptilt
