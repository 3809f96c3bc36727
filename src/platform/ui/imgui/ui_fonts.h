#pragma once
// The UI's typeface baked at a ladder of sizes, so that text of any size draws from a bitmap
// no more than one step larger than it is (sharp when scaled down a little, never blurred up).

#include <array>

struct ImFont;
struct ImFontAtlas;

namespace uptilt {

class UiFonts {
 public:
  // Where the typeface is looked for; ImGui's built-in font stands in when it is missing.
  static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Line height over em size of DejaVu Sans (ascent 0.928 + descent 0.236 em).
  static constexpr float kLineHeightPerEm = 1.164f;

  // Adds the fonts to `atlas`, which is built afterwards (by the GL backend's first frame).
  void load(ImFontAtlas& atlas, const char* path = kDejaVuSans);
  // The font that draws best at a line height of `pixels`.
  const ImFont* pick(float pixels) const;
  bool built_in() const { return built_in_; }

 private:
  static constexpr int kSizes = 6;
  std::array<const ImFont*, kSizes> fonts_{};
  int count_ = 0;
  bool built_in_ = false;
};

}  // namespace uptilt
