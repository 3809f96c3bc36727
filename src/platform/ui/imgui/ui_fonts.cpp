#include "platform/ui/imgui/ui_fonts.h"

#include <imgui.h>

#include <filesystem>
#include <system_error>

namespace uptilt {

namespace {

// Line heights in pixels, about √2 apart: the HUD's 14 … 56 em sizes from a small window up to
// a 1080p one. Larger text scales the top bitmap up.
constexpr float kLadder[] = {16, 23, 33, 47, 67, 96};

// Latin-1 and the punctuation a label may use (dashes, quotes, bullet, ellipsis).
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201D,
                               0x2022, 0x2022, 0x2026, 0x2026, 0};

}  // namespace

void UiFonts::load(ImFontAtlas& atlas, const char* path) {
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(path, ec)) {
    fonts_[0] = atlas.AddFontDefault();
    count_ = 1;
    built_in_ = true;
    return;
  }
  static_assert(std::size(kLadder) == kSizes);
  for (float pixels : kLadder) {
    ImFontConfig config;
    // Sub-pixel placement matters for small text only; it doubles the atlas width.
    config.OversampleH = pixels < 40 ? 2 : 1;
    config.OversampleV = 1;
    if (const ImFont* font = atlas.AddFontFromFileTTF(path, pixels, &config, kGlyphs))
      fonts_[count_++] = font;
  }
  if (count_ == 0) {
    fonts_[0] = atlas.AddFontDefault();
    count_ = 1;
    built_in_ = true;
  }
}

const ImFont* UiFonts::pick(float pixels) const {
  // Up to 8 % larger than the bitmap still looks sharp and saves a step.
  for (int i = 0; i < count_; ++i)
    if (fonts_[i]->FontSize * 1.08f >= pixels) return fonts_[i];
  return fonts_[count_ - 1];
}

}  // namespace uptilt
