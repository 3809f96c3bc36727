#include "replay/ghost_button.h"

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "replay/replay_service.h"

namespace uptilt::replay {

bool ghost_toggle::invoke(std::string_view operation, std::span<const std::string> args,
                          std::string& error) {
  if (operation != "ClickButton") return Component::invoke(operation, args, error);
  if (args.size() == 1 && args[0] == "ghost") {
    PrefStore& prefs = engine().prefs();
    prefs.write(kGhostKey, prefs.read(kGhostKey, kGhostDefault) == 1 ? 0 : 1);
    refresh();
  }
  return true;
}

void ghost_toggle::refresh() const {
  const bool on = engine().prefs().read(kGhostKey, kGhostDefault) == 1;
  for (GameObject* child : object().children())
    if (Text* t = child->get<Text>()) t->text = on ? "Ghost is on" : "Ghost is off";
  if (Image* image = object().get<Image>())
    image->color = on ? Vec4{0.11f, 0.66f, 0, 1} : Vec4{0, 0, 0, 0.45f};
}

void add_ghost_button(Scene& scene, GameObject& canvas) {
  if (scene.find_any("Ghostbutton")) return;
  GameObject& button = scene.create("Ghostbutton", &canvas);
  auto rect = std::make_unique<UiRect>();
  rect->anchor_min = rect->anchor_max = rect->pivot = {0, 1};
  rect->offset = {16, -264};  // under the race and laps buttons
  rect->size = {260, 52};
  scene.add_component(button, std::move(rect));
  auto image = std::make_unique<Image>();
  image->picture = "rounded";
  scene.add_component(button, std::move(image));
  auto b = std::make_unique<Button>();
  b->id = "ghost";
  b->target = &button;
  scene.add_component(button, std::move(b));

  GameObject& label = scene.create("Text", &button);
  auto label_rect = std::make_unique<UiRect>();
  label_rect->anchor_min = {0, 0};
  label_rect->anchor_max = {1, 1};
  label_rect->size = {0, 0};
  scene.add_component(label, std::move(label_rect));
  auto text = std::make_unique<Text>();
  text->font_size = 24;
  text->alignment = TextAlign::middle_center;
  text->color = {1, 1, 1, 1};
  scene.add_component(label, std::move(text));
  scene.add_component(button, std::make_unique<ghost_toggle>());
}

}  // namespace uptilt::replay
