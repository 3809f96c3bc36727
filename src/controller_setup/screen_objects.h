#pragma once
// Small scene edits the setup screens make on objects found by name. Each does nothing when the
// object, or the part of it that is needed, is missing: a screen keeps running on a scene that
// lacks a decoration.

#include <memory>
#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class Image2D;
class Scene;

namespace controller_setup {

void place(Scene& scene, std::string_view name, Vec3 local_position);
void set_active(Scene& scene, std::string_view name, bool active);
// Draws the picture the scene names on the Image of `name`, when it is a step picture.
void show_scene_picture(Scene& scene, std::string_view name);
// The program-drawn step picture of that name, or null for a name without one.
std::shared_ptr<Image2D> step_texture(std::string_view picture);

}  // namespace controller_setup
}  // namespace uptilt
