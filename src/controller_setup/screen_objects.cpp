#include "controller_setup/screen_objects.h"

#include "controller_setup/step_pictures.h"
#include "platform/engine/scene.h"
#include "platform/render/image2d.h"
#include "platform/ui/graphics.h"

namespace uptilt::controller_setup {

void place(Scene& scene, std::string_view name, Vec3 local_position) {
  if (GameObject* o = scene.find(name)) o->set_local_position(local_position);
}

void set_active(Scene& scene, std::string_view name, bool active) {
  if (GameObject* o = scene.find_any(name)) o->set_active(active);
}

void show_scene_picture(Scene& scene, std::string_view name) {
  GameObject* o = scene.find(name);
  Image* image = o ? o->get<Image>() : nullptr;
  if (!image || image->texture) return;
  if (auto texture = step_texture(image->picture))
    uptilt::show_picture(*image, image->picture, texture);
}

std::shared_ptr<Image2D> step_texture(std::string_view picture) {
  const auto which = step_picture_from_name(picture);
  if (!which) return nullptr;
  return std::make_shared<Image2D>(draw_step_picture(*which));
}

}  // namespace uptilt::controller_setup
