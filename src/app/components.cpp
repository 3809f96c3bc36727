/*
 * Fills a component registry with one add call per class, the platform's classes first and the
 * game's own after them, and separately attaches hooks to an engine. The two functions share no
 * state and do not call each other. Part of the second one's work is deferred: it leaves the
 * engine a callback that takes a Scene, and the quality preference is read when that callback
 * runs, not when it is registered.
 */
#include "app/components.h"

#include <algorithm>

#include "cameras/camera_lookat.h"
#include "controller_setup/joystick_trim.h"
#include "controller_setup/kontrollscript.h"
#include "controller_setup/kontrollscript_buttons.h"
#include "controller_setup/slider_readout.h"
#include "course/generatorscript.h"
#include "flight/addforce.h"
#include "hud/GUImanager.h"
#include "menu/menu_guimanagerscript.h"
#include "misc/Windows8Handler.h"
#include "misc/force.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/display.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scenes/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "prefs/keys.h"
#include "settings/settingsscript.h"
#include "touch/touch_joystick.h"

namespace uptilt {

void register_components(ComponentRegistry& r) {
  // Engine services.
  r.add<Rigidbody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<TerrainCollider>();
  r.add<Terrain>();
  r.add<Camera>();
  r.add<Light>();
  r.add<MeshRenderer>();
  r.add<AudioSource>();
  r.add<AudioListener>();
  r.add<Canvas>();
  r.add<CanvasGroup>();
  r.add<UiRect>();
  r.add<Image>();
  r.add<Text>();
  r.add<Button>();
  r.add<Slider>();
  r.add<InputField>();

  // Game components.
  r.add<joystick_left>();
  r.add<joystick_right>();
  r.add<addforce>();
  r.add<generatorscript>();
  r.add<GUImanager>();
  r.add<camera_lookat>();
  r.add<force>();
  r.add<menu_guimanagerscript>();
  r.add<settingsscript>();
  r.add<kontrollscript_buttons>();
  r.add<kontrollscript>();
  r.add<joystick_trim>();
  r.add<slider_readout>();
}

void register_class_operations(Engine& engine) {
  register_windows8handler(engine);
  // The stored render quality holds from the first scene on, whichever scene that is; it is in
  // place before any component of the new scene wakes.
  engine.add_module_factory([](Scene& scene) {
    // The lambda captures nothing and reaches the engine through the scene it is given, so it does
    // not depend on the parameter of the enclosing function.
    Engine& e = scene.engine();
    const int32_t stored = e.prefs().read(keys::quality, keys::default_quality);
    // Bounds the number before the display sees it: a stored 9 becomes 5, a stored -3 becomes 0.
    // The preference itself is not rewritten.
    e.display().quality = std::clamp(stored, 0, 5);
  });
}

}  // namespace uptilt
