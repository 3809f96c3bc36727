#pragma once
// What the assignment screens share: small scene edits on objects found by name, their step
// pictures, and the record of one stick. Each edit does nothing when the object, or the part of
// it that is needed, is missing: a screen keeps running on a scene that lacks a decoration.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class Image2D;
class PrefStore;
class Scene;

namespace controller_setup {

void place(Scene& scene, std::string_view name, Vec3 local_position);
void set_active(Scene& scene, std::string_view name, bool active);
// Draws the picture the scene names on the Image of `name`, when it is a step picture.
void show_scene_picture(Scene& scene, std::string_view name);
// The program-drawn step picture of that name, or null for a name without one.
std::shared_ptr<Image2D> step_texture(std::string_view picture);

// The pictures a screen shows on its "Image", by name: names[k + 1] after the press at step k.
// The program-drawn ones are drawn once, at the screen's start.
class StepImages {
 public:
  // Draws the pictures of `names`, and the one the scene shows now.
  void start(Scene& scene, std::span<const std::string, 5> names);
  // Shows names[step + 1], when there is one.
  void show_after_press(Scene& scene, std::span<const std::string, 5> names, int step) const;

 private:
  std::array<std::shared_ptr<Image2D>, 5> textures_;
};

// Stores `axis` as the axis of `stick`, with its invert flag and its scale.
void store_mapping(PrefStore& prefs, const std::string& stick, int32_t axis, int32_t inverted,
                   int32_t scale);

}  // namespace controller_setup
}  // namespace uptilt
