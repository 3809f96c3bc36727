#include "controller_setup/screen_objects.h"

#include "controller_setup/step_pictures.h"
#include "platform/engine/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image2d.h"
#include "platform/ui/graphics.h"
#include "platform/ui/widget_edits.h"
#include "prefs/keys.h"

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

void StepImages::start(Scene& scene, std::span<const std::string, 5> names) {
  for (size_t i = 0; i < names.size(); ++i) textures_[i] = step_texture(names[i]);
  show_scene_picture(scene, "Image");
}

void StepImages::show_after_press(Scene& scene, std::span<const std::string, 5> names,
                                  int step) const {
  if (step < -1 || step >= static_cast<int>(names.size()) - 1) return;
  const auto k = static_cast<size_t>(step + 1);
  ui::show_picture(scene, "Image", names[k], textures_[k]);
}

void store_mapping(PrefStore& prefs, const std::string& stick, int32_t axis, int32_t inverted,
                   int32_t scale) {
  prefs.write(stick, axis);
  prefs.write(keys::invertera_key(stick), inverted);
  prefs.write(keys::multiplicera_key(stick), scale);
}

}  // namespace uptilt::controller_setup
