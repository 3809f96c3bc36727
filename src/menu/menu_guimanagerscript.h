#pragma once
// menu_guimanagerscript: the main menu (build index 0), on the menu's "Canvas". Scenery choice,
// the way to the settings and controller screens, and the global options the flight scenes read
// at their start: input method, throttle zero, dead zone, touch layout, quality, resolution and
// volume. Every option is written to the preference store the moment its button is pressed.
//
// The class is split over the files of this folder:
//   menu_guimanagerscript.cpp  field listing, operations by name, click dispatch, scene helpers
//   refreshers.cpp             set-up, frame step, the label refreshers and setvolume
//   menu_pictures.cpp          the program-drawn pictures (logo, help, loading, previews)

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pilot/input_activity.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace uptilt {

class GameObject;
class Image2D;

class menu_guimanagerscript final : public Component {
  UPTILT_COMPONENT(menu_guimanagerscript)
 public:
  // Set-up, once before the first frame.
  void start() override;
  // The frame step: counts frames, records the native screen size at frame 100 and applies a
  // stored half resolution at frame 103; after a minute without input it starts the attract
  // mode (the demo pilot on the sceneries in turn).
  void update() override;

  // The operation every menu button calls with its identifier; unknown identifiers do nothing.
  void ClickButton(std::string_view buttonID);
  // The volume slider's change handler: stores its value, truncated, as "soundvolume".
  void setvolume();

  // Label refreshers; each reads its key and updates its button.
  void update_inputbutton();
  void update_mode_touch_button();
  void update_throttlezerobutton();
  void update_deadzonebutton();
  void update_qualitybuttons();
  void updateresolutionbutton();

  // Lists every field by its name, in declaration order.
  void inspect(Inspector& in) override;
  // ClickButton takes the identifier; setvolume takes the slider's value text or nothing (the
  // slider is read either way); the refreshers take no arguments.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

  // ---- Fields, in the order of the data model. ----
  std::string loadingbild = "loading";  // picture names; the scene may name others
  std::string logoimage = "logo";
  std::string helpscreenimage = "help";
  int32_t kvalitet = 0;
  int32_t keyb_input = 0;
  int32_t throttle_zero = 0;
  int32_t mode_touch = 0;
  bool helpscreen = false;
  int32_t counter = 0;

 private:
  // Shows the loading picture now and loads the scenery once a frame has drawn it (a scenery
  // takes a moment to build; the player sees it coming).
  void load_scenery(std::string_view button, int build_index);
  // The frame step's part of a scenery load: asks for it after one drawn frame; when the
  // component is still here a frame after asking, the load failed (its scene is missing or
  // broken): the button gets its preview back and is dimmed, so that it does nothing more.
  void step_scenery_load();
  // Counts idle seconds of the game clock and hands over to the demo pilot at the minute.
  void step_attract();
  void attach_pictures();
  void show(std::string_view object, const std::string& picture);

  // Scene helpers; each does nothing when the object or the part it needs is missing.
  GameObject* find(std::string_view name) const;
  int32_t pref(std::string_view key, int32_t default_value) const;
  void write_pref(std::string_view key, int32_t value) const;

  // The program-drawn pictures by name, painted on first use.
  std::shared_ptr<Image2D> picture(const std::string& name);
  std::map<std::string, std::shared_ptr<Image2D>, std::less<>> pictures_;
  struct PendingScenery {
    std::string button;  // empty: none
    int build_index = -1;
    int frames_left = 0;  // frame steps until the load is asked for
    bool requested = false;
  };
  PendingScenery pending_;
  InputActivity activity_;
  float idle_seconds_ = 0;
};

}  // namespace uptilt
