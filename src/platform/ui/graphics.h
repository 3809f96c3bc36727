#pragma once
// What a widget shows: tinted pictures and texts.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"
#include "platform/engine/math.h"
#include "platform/render/image2d.h"

namespace uptilt {

// A picture filling the object's rectangle, multiplied by a tint.
class Image : public Component {
  UPTILT_COMPONENT(Image)
 public:
  Vec4 color{1};        // RGBA tint, 0 … 1; alpha multiplies with the groups' opacity
  std::string picture;  // name of the picture; empty draws the plain tint
  // Pixels drawn by the program; when set they are shown instead of the named shape, and
  // `picture` is only the name the console reports. Shared, so one drawing can be swapped onto
  // several images; a change shows once the drawing's apply() has run.
  std::shared_ptr<Image2D> texture;

  void inspect(Inspector& v) override {
    v.field("color", color);
    v.field("picture", picture);
  }
};

// Shows `pixels` under the name `name` (a picture swap).
void show_picture(Image& image, std::string name, std::shared_ptr<Image2D> pixels);

// Where a text sits in its rectangle. Scene files and the console use the names below.
enum class TextAlign : uint8_t {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

std::string_view text_align_name(TextAlign align);
std::optional<TextAlign> text_align_from_name(std::string_view name);
// The text block's anchor as fractions of the rectangle, (0, 0) its bottom left.
Vec2 text_align_fraction(TextAlign align);

class Text : public Component {
  UPTILT_COMPONENT(Text)
 public:
  std::string text;  // UTF-8; "\n" (or "\r\n") breaks lines
  Vec4 color{0.196f, 0.196f, 0.196f, 1};
  int32_t font_size = 14;  // reference pixels
  TextAlign alignment = TextAlign::upper_left;

  // The alignment is listed by name; an unknown name leaves it as it was.
  void inspect(Inspector& v) override;
};

}  // namespace uptilt
