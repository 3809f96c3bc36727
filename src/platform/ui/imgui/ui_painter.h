#pragma once
// The drawing walk: every active canvas of a scene, in rising sort order, its widgets laid out
// top-down and drawn with their groups' opacity, each interactive one recorded for hit tests.

#include <cstdint>
#include <functional>
#include <vector>

#include <imgui.h>

#include "platform/engine/math.h"

namespace uptilt {

class GameObject;
class Image2D;
class InputField;
class Scene;
class UiFonts;
class UiInteraction;
struct UiPlacement;

class UiPainter {
 public:
  // The GL texture name showing a program-drawn picture, uploaded when it changed.
  using TextureSource = std::function<unsigned(const Image2D&)>;

  UiPainter();
  // Without a source, program-drawn pictures show as their plain tint.
  void set_texture_source(TextureSource source) { texture_source_ = std::move(source); }

  // Draws on `list` for a screen of `screen` pixels and adds the widgets drawn to `ui` (between
  // its begin_frame and end_frame). No heap allocation once the canvas list has grown.
  void paint(const Scene& scene, Vec2 screen, const UiFonts& fonts, UiInteraction& ui,
             ImDrawList& list);

 private:
  struct CanvasEntry {
    GameObject* object;
    int32_t order;
  };

  void collect(GameObject& object);
  void walk(GameObject& object, const UiPlacement& placement, float alpha,
            const InputField* parent_field);
  void draw_field(GameObject& object, const InputField& field, const UiPlacement& placement,
                  ImVec2 min, ImVec2 max, float alpha, float scale, bool has_image);
  ImVec2 to_imgui(Vec2 p) const { return ImVec2{p.x, screen_.y - p.y}; }

  std::vector<CanvasEntry> canvases_;
  TextureSource texture_source_;
  // The pass under way.
  Vec2 screen_{0};
  const UiFonts* fonts_ = nullptr;
  UiInteraction* ui_ = nullptr;
  ImDrawList* list_ = nullptr;
  bool keyboard_ = false;  // the canvas being walked lets the keyboard reach its widgets
};

}  // namespace uptilt
