#include "platform/ui/imgui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/imgui/ui_fonts.h"
#include "platform/ui/imgui/ui_interaction.h"
#include "platform/ui/imgui/ui_shapes.h"
#include "platform/ui/imgui/ui_text.h"
#include "platform/ui/ui_rect.h"

namespace uptilt {

namespace {

// Below this opacity nothing shows on an 8-bit screen; the subtree is skipped and not hit.
constexpr float kInvisible = 1.0f / 512;

// The look of a button's background in its states. A button that is not interactable fades.
Vec4 button_tint(Vec4 c, const Button& button, const UiInteraction& ui) {
  if (!button.interactable) return Vec4{Vec3{c} * 0.78f, c.w * 0.6f};
  if (ui.pressed(&button)) return Vec4{Vec3{c} * 0.7f, std::min(1.0f, c.w * 1.25f)};
  if (ui.hovered(&button))
    return Vec4{glm::mix(Vec3{c}, Vec3{1}, 0.18f), std::min(1.0f, c.w * 1.15f)};
  return c;
}

UiTextStyle text_style(const Text& text, float scale, float alpha) {
  UiTextStyle style;
  style.line_height = static_cast<float>(text.font_size) * UiFonts::kLineHeightPerEm * scale;
  style.align = text_align_fraction(text.alignment);
  style.color = text.color;
  style.color.w *= alpha;
  return style;
}

}  // namespace

UiPainter::UiPainter() {
  canvases_.reserve(8);
}

void UiPainter::collect(GameObject& object) {
  if (!object.active_self()) return;
  if (const Canvas* canvas = object.get<Canvas>()) {
    if (canvas->enabled()) canvases_.push_back({&object, canvas->sort_order});
    return;  // a canvas inside a canvas is drawn with its parent's tree
  }
  for (GameObject* child : object.children()) collect(*child);
}

void UiPainter::paint(const Scene& scene, Vec2 screen, const UiFonts& fonts, UiInteraction& ui,
                      ImDrawList& list) {
  screen_ = screen;
  fonts_ = &fonts;
  ui_ = &ui;
  list_ = &list;

  canvases_.clear();
  for (GameObject* root : scene.roots()) collect(*root);
  // Insertion sort: stable (ties keep scene order) and free of the buffer std::stable_sort takes.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1].order > canvases_[j].order; --j)
      std::swap(canvases_[j - 1], canvases_[j]);

  for (const CanvasEntry& entry : canvases_) {
    const Canvas& canvas = *entry.object->get<Canvas>();
    keyboard_ = canvas.keyboard_navigation;
    walk(*entry.object, place_canvas(screen, canvas.reference_resolution), 1, nullptr);
  }
}

void UiPainter::walk(GameObject& object, const UiPlacement& placement, float alpha,
                     const InputField* parent_field) {
  if (!object.active_self()) return;

  const Image* image = nullptr;
  const Text* text = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  InputField* field = nullptr;
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    Component* component = c.get();
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component))
      alpha *= group->alpha;
    else if (const auto* i = dynamic_cast<const Image*>(component); i && !image)
      image = i;
    else if (const auto* t = dynamic_cast<const Text*>(component); t && !text)
      text = t;
    else if (auto* b = dynamic_cast<Button*>(component); b && !button)
      button = b;
    else if (auto* s = dynamic_cast<Slider*>(component); s && !slider)
      slider = s;
    else if (auto* f = dynamic_cast<InputField*>(component); f && !field)
      field = f;
  }
  if (alpha < kInvisible) return;

  const UiBox box = placement.screen_box();
  const ImVec2 min = to_imgui({box.min.x, box.max.y});
  const ImVec2 max = to_imgui({box.max.x, box.min.y});
  const float scale = std::min(std::abs(placement.scale.x), std::abs(placement.scale.y));

  if (image) {
    Vec4 color = image->color;
    if (button) color = button_tint(color, *button, *ui_);
    color.w *= alpha;
    if (image->texture && texture_source_)
      draw_texture(*list_, texture_source_(*image->texture), min, max, color);
    else if (image->texture)
      draw_picture(*list_, {}, min, max, color, scale);
    else
      draw_picture(*list_, image->picture, min, max, color, scale);
  }
  if (slider) {
    const UiBox track = slider_track(box);
    draw_slider(*list_, to_imgui(track.min), to_imgui(track.max), slider_knob_radius(box),
                slider->normalized_value(), alpha, ui_->dragged(slider));
    ui_->add({slider, UiWidgetKind::slider, box, track, keyboard_});
  }
  if (field) {
    draw_field(object, *field, placement, min, max, alpha, scale, image != nullptr);
    ui_->add({field, UiWidgetKind::input_field, box, box});
  }
  // An input field's child "Text" shows the field's text, drawn with the field.
  const bool field_display = parent_field && object.name() == "Text";
  if (text && !field_display)
    draw_text_block(*list_, *fonts_, text->text, min, max, text_style(*text, scale, alpha));
  // The keyboard's focus: an outline over the control, its own tint untouched.
  if ((button && ui_->focused(button)) || (slider && ui_->focused(slider)))
    draw_focus_ring(*list_, min, max, alpha, scale);
  if (button) ui_->add({button, UiWidgetKind::button, box, box, keyboard_});

  for (GameObject* child : object.children())
    walk(*child, place_child(placement, *child, screen_), alpha, field);
}

void UiPainter::draw_field(GameObject& object, const InputField& field,
                           const UiPlacement& placement, ImVec2 min, ImVec2 max, float alpha,
                           float scale, bool has_image) {
  if (!has_image) draw_picture(*list_, kPictureRounded, min, max, {0, 0, 0, 0.45f * alpha}, scale);

  // The text takes the style and rectangle of the child "Text" when there is one; else the
  // placeholder's size and alignment in white, inset from the field's edges.
  GameObject* display = object.child("Text");
  const Text* look = display ? display->get<Text>() : nullptr;
  ImVec2 text_min{min.x + 10 * scale, min.y}, text_max{max.x - 10 * scale, max.y};
  UiTextStyle style;
  if (look) {
    style = text_style(*look, scale, alpha);
    const UiBox area = place_child(placement, *display, screen_).screen_box();
    text_min = to_imgui({area.min.x, area.max.y});
    text_max = to_imgui({area.max.x, area.min.y});
  } else if (const Text* hint = field.placeholder ? field.placeholder->get<Text>() : nullptr) {
    style = text_style(*hint, scale, alpha);
    style.color = Vec4{1, 1, 1, alpha};
  } else {
    style.line_height = 0.5f * (max.y - min.y);
    style.align = Vec2{0, 0.5f};
    style.color = Vec4{1, 1, 1, alpha};
  }
  style.wrap = false;
  const float end = draw_text_line(*list_, *fonts_, field.text(), text_min, text_max, style);
  if (ui_->focused(&field)) {
    draw_focus_outline(*list_, min, max, alpha, scale);
    const float mid =
        text_min.y + (text_max.y - text_min.y - style.line_height) * (1 - style.align.y);
    draw_caret(*list_, end + 2 * scale, mid + 0.15f * style.line_height,
               mid + 0.9f * style.line_height, alpha, scale);
  }
}

}  // namespace uptilt
