#pragma once
// Small edits the screens make on widgets found by name. Each does nothing when the object, or
// the part of it that is needed, is missing: a screen keeps running on a scene that lacks a
// decoration.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class GameObject;
class Image2D;
class Scene;

namespace ui {

// The text of the Text on the child "Text" of `button`.
void set_label(Scene& scene, std::string_view button, std::string text);
// The tint of the Image of `name`.
void set_tint(Scene& scene, std::string_view name, Vec4 rgba);
// The opacity of the CanvasGroup of `group`.
void set_alpha(Scene& scene, std::string_view group, float alpha);
// The text and the colour of an object's own Text.
void set_text(GameObject* object, std::string text);
void set_text_color(GameObject* object, Vec4 rgba);
// Shows a picture on the Image of `name`: the program-drawn `texture` when there is one, the
// named shape otherwise; the name is what the console reports either way.
void show_picture(Scene& scene, std::string_view name, const std::string& picture,
                  const std::shared_ptr<Image2D>& texture);

}  // namespace ui
}  // namespace uptilt
