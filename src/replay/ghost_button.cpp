#include "replay/ghost_button.h"

#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_rect.h"
#include "replay/replay_service.h"
#include "replay/share_code.h"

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

namespace {

GameObject& label(Scene& scene, GameObject& parent, const char* name, int font,
                  Vec4 colour = {1, 1, 1, 1}) {
  GameObject& o = scene.create(name, &parent);
  auto rect = std::make_unique<UiRect>();
  rect->anchor_min = {0, 0};
  rect->anchor_max = {1, 1};
  rect->size = {0, 0};
  scene.add_component(o, std::move(rect));
  auto text = std::make_unique<Text>();
  text->font_size = font;
  text->alignment = TextAlign::middle_center;
  text->color = colour;
  scene.add_component(o, std::move(text));
  return o;
}

// A HUD button like the race buttons: rounded, dark, a centred label in "Text".
GameObject& button(Scene& scene, GameObject& canvas, const char* name, const char* id, Vec2 offset,
                   Vec2 size) {
  GameObject& b = scene.create(name, &canvas);
  auto rect = std::make_unique<UiRect>();
  rect->anchor_min = rect->anchor_max = rect->pivot = {0, 1};
  rect->offset = offset;
  rect->size = size;
  scene.add_component(b, std::move(rect));
  auto image = std::make_unique<Image>();
  image->picture = "rounded";
  image->color = {0, 0, 0, 0.45f};
  scene.add_component(b, std::move(image));
  auto click = std::make_unique<Button>();
  click->id = id;
  click->target = &b;
  scene.add_component(b, std::move(click));
  label(scene, b, "Text", 24);
  return b;
}

}  // namespace

bool code_panel::invoke(std::string_view operation, std::span<const std::string> args,
                        std::string& error) {
  if (operation == "ClickButton") {
    if (args.size() == 1 && args[0] == "code") {
      GameObject* field = scene().find_any("Codefield");
      open(field && !field->active_self());
    }
    return true;
  }
  if (operation != "entered_code") return Component::invoke(operation, args, error);
  const std::string text = args.empty() ? std::string() : args[0];
  if (text.empty() || text == shown_) return true;
  ReplayService* service = ReplayService::of(engine());
  Recording race;
  std::string why;
  if (!service || !decode_share_code(text, race, why) || !service->load_code(race, why))
    say(why.empty() ? "this code cannot be used here" : why);
  return true;
}

void code_panel::open(bool show) const {
  GameObject* field = scene().find_any("Codefield");
  if (!field) return;
  field->set_active(show);
  if (!show) return;
  ReplayService* service = ReplayService::of(engine());
  auto& self = const_cast<code_panel&>(*this);
  self.shown_ = service ? service->current_course_code() : std::string();
  if (InputField* input = field->get<InputField>()) input->set_text_without_notify(shown_);
  say(shown_.empty() ? "No best on this course yet: paste a friend's code (Ctrl+V)"
                     : "Click the code: Ctrl+C copies it, Ctrl+X clears it for a friend's");
}

void code_panel::say(const std::string& text) const {
  if (GameObject* m = scene().find_any("Codemessage"))
    if (Text* t = m->get<Text>()) t->text = text;
}

void add_ghost_button(Scene& scene, GameObject& canvas) {
  if (scene.find_any("Ghostbutton")) return;
  GameObject& ghost = button(scene, canvas, "Ghostbutton", "ghost", {16, -264}, {168, 52});
  scene.add_component(ghost, std::make_unique<ghost_toggle>());
  GameObject& code = button(scene, canvas, "Codebutton", "code", {192, -264}, {84, 52});
  if (Text* t = code.children().front()->get<Text>()) t->text = "Code";

  // The field across the bottom of the screen, over its message; closed at first.
  GameObject& field = scene.create("Codefield", &canvas);
  auto rect = std::make_unique<UiRect>();
  rect->anchor_min = rect->anchor_max = rect->pivot = {0.5f, 0};
  rect->offset = {0, 170};
  rect->size = {900, 44};
  scene.add_component(field, std::move(rect));
  auto image = std::make_unique<Image>();
  image->picture = "rounded";
  image->color = {0, 0, 0, 0.55f};
  scene.add_component(field, std::move(image));
  GameObject& placeholder = label(scene, field, "Placeholder", 18, {0.75f, 0.75f, 0.75f, 1});
  if (Text* t = placeholder.get<Text>()) t->text = "Paste a share code";
  auto input = std::make_unique<InputField>();
  input->placeholder = &placeholder;
  input->target = &code;
  input->end_edit_handler = "entered_code";
  scene.add_component(field, std::move(input));
  GameObject& message = label(scene, field, "Codemessage", 20);
  if (auto* r = message.get<UiRect>()) {
    r->anchor_min = {0, 1};
    r->anchor_max = {1, 1};
    r->pivot = {0.5f, 0};
    r->offset = {0, 6};
    r->size = {0, 30};
  }
  scene.add_component(code, std::make_unique<code_panel>());
  field.set_active(false);
}

}  // namespace uptilt::replay
