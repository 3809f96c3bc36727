#include "platform/ui/widget_edits.h"

#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/render/image2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"

namespace uptilt::ui {

void set_label(Scene& scene, std::string_view button, std::string text) {
  if (GameObject* b = scene.find(button)) set_text(b->child("Text"), std::move(text));
}

void set_tint(Scene& scene, std::string_view name, Vec4 rgba) {
  if (GameObject* o = scene.find(name))
    if (auto* image = o->get<Image>()) image->color = rgba;
}

void set_alpha(Scene& scene, std::string_view group, float alpha) {
  if (GameObject* g = scene.find(group))
    if (auto* cg = g->get<CanvasGroup>()) cg->alpha = alpha;
}

void set_text(GameObject* object, std::string text) {
  if (!object) return;
  if (auto* t = object->get<Text>()) t->text = std::move(text);
}

void set_text_color(GameObject* object, Vec4 rgba) {
  if (!object) return;
  if (auto* t = object->get<Text>()) t->color = rgba;
}

void show_picture(Scene& scene, std::string_view name, const std::string& picture,
                  const std::shared_ptr<Image2D>& texture) {
  GameObject* o = scene.find(name);
  Image* image = o ? o->get<Image>() : nullptr;
  if (!image) return;
  uptilt::show_picture(*image, picture, texture);
}

}  // namespace uptilt::ui
