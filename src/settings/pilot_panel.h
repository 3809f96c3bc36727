#pragma once
// The settings screen's "Rates and profile" panel, shown by its button in place of the view
// column (whose controls are hidden meanwhile) and hidden again by it: the choice
// of rate curve (the game's, Betaflight, Actual), the chosen curve's three numbers on sliders,
// the curve drawn with its maximum in deg/s, and the two flight profiles. The curve choice and
// its numbers are written to the store as they change; a profile writes its values and reloads
// the screen, as the presets do.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "flight/rate_curves.h"

namespace uptilt {
class Engine;
class GameObject;
class Image2D;
class Scene;
class Slider;
}  // namespace uptilt

namespace uptilt::settings {

class PilotPanel {
 public:
  // Puts the graph's two pictures on "rategraph_grund" and "rategraph".
  void awake(Scene& scene);
  // Reads the store into the panel; opens it again when a profile button reloaded the screen.
  void start(Scene& scene, Engine& engine);
  // Slider moves to the store, labels and the graph; work only on change.
  void refresh(Engine& engine);
  // "pilot_panel", "ratecurve", "profile_game", "profile_racer"; false for any other identifier.
  bool click(std::string_view id, Engine& engine);

  const flight::RateSettings& settings() const { return settings_; }
  bool open() const { return open_; }

 private:
  void show(bool open);
  void choose(int32_t curve, Engine& engine);
  void write_labels();
  void redraw();

  Scene* scene_ = nullptr;
  GameObject* panel_ = nullptr;
  std::array<Slider*, 3> sliders_{};
  int32_t curve_ = 0;
  std::array<float, 3> stored_{};  // the slider values last read or written
  flight::RateSettings settings_{};
  std::shared_ptr<Image2D> background_;
  std::shared_ptr<Image2D> graph_;
  bool open_ = false;
};

}  // namespace uptilt::settings
