// The pointer and the keyboard on the widgets, through SDL events as the window loop passes
// them: clicks reach the button's target, drags set a slider, typing edits an input field.

#include <SDL.h>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "window_fixture.h"

namespace uptilt::test {
namespace {

Vec2 centre(const UiBox& b) {
  return 0.5f * (b.min + b.max);
}

class Widgets : public UiWindowTest {
 protected:
  void SetUp() override {
    UiWindowTest::SetUp();
    if (IsSkipped()) return;
    canvas = &make("Canvas");
    canvas->add<Canvas>();
    group = &canvas->add<CanvasGroup>();
    game = &make("GUImanager");
    recorder = &game->add<Recorder>();
  }

  Button& button(const char* name, const char* id, Vec2 offset, Vec2 size = {220, 70}) {
    GameObject& o = make_rect(name, canvas, {0.5f, 0.5f}, offset, size);
    o.add<Image>().picture = "rounded";
    auto& b = o.add<Button>();
    b.id = id;
    b.target = game;
    make("Text", &o).add<Text>().text = name;
    return b;
  }

 public:  // the tables of cases reach in
  GameObject* canvas = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* game = nullptr;
  Recorder* recorder = nullptr;
};

struct ClickCase {
  const char* what;
  Vec2 press, release;  // from the button's centre, screen pixels
  bool clicks;
  bool press_taken;
};

class ButtonClick : public Widgets, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, ClicksOnlyWhenPressedAndReleasedInside) {
  const ClickCase& c = GetParam();
  Button& race = button("Racebutton", "race", {0, 0});
  frame();
  const Vec2 at = centre(box_of(race.object()));
  EXPECT_EQ(mouse_down(at + c.press), c.press_taken) << c.what;
  EXPECT_EQ(mouse_move(at + c.release), c.press_taken) << c.what;
  EXPECT_EQ(mouse_up(at + c.release), c.press_taken) << c.what;
  EXPECT_EQ(recorder->of("ClickButton"),
            c.clicks ? std::vector<std::string>{"race"} : std::vector<std::string>{})
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonClick,
    ::testing::Values(ClickCase{"inside", {0, 0}, {30, 10}, true, true},
                      ClickCase{"near the corner", {-105, -30}, {-105, -30}, true, true},
                      ClickCase{"released outside", {0, 0}, {200, 0}, false, true},
                      ClickCase{"pressed outside", {0, 60}, {0, 0}, false, false}));

TEST_F(Widgets, TheTopmostWidgetTakesThePress) {
  button("Below", "below", {0, 0});
  Button& above = button("Above", "above", {60, 0});  // drawn later, so on top
  frame();
  const Vec2 overlap = centre(box_of(above.object())) - Vec2{60, 0};
  EXPECT_TRUE(click(overlap));
  EXPECT_EQ(recorder->of("ClickButton"), std::vector<std::string>{"above"});
}

TEST_F(Widgets, RefusingButtonsTakeThePressWithoutClicking) {
  Button& lap = button("lapsbutton", "laps", {0, 0});
  lap.interactable = false;
  frame();
  EXPECT_TRUE(click(centre(box_of(lap.object())))) << "still in the way of the game";
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Widgets, HiddenButtonsLetThePressThrough) {
  Button& pause = button("Pausbutton", "pause", {0, 0});
  const Vec2 at{640, 360};
  struct Hide {
    const char* what;
    void (*apply)(Widgets&, Button&);
    void (*undo)(Widgets&, Button&);
  };
  const Hide hides[] = {
      {"group opacity 0", [](Widgets& w, Button&) { w.group->alpha = 0; },
       [](Widgets& w, Button&) { w.group->alpha = 1; }},
      {"inactive", [](Widgets&, Button& b) { b.object().set_active(false); },
       [](Widgets&, Button& b) { b.object().set_active(true); }},
      {"component disabled", [](Widgets&, Button& b) { b.set_enabled(false); },
       [](Widgets&, Button& b) { b.set_enabled(true); }},
  };
  for (const Hide& h : hides) {
    h.apply(*this, pause);
    frame();
    EXPECT_FALSE(click(at)) << h.what;
    h.undo(*this, pause);
  }
  EXPECT_TRUE(recorder->calls.empty());
  frame();
  EXPECT_TRUE(click(at));
  EXPECT_EQ(recorder->of("ClickButton"), std::vector<std::string>{"pause"});
}

TEST_F(Widgets, LayoutOfTheLastDrawDecidesTheHit) {
  // A click at a button's place in a small window lands where the small window drew it.
  Button& quit = button("quitbutton", "quit", {400, 200}, {100, 60});
  frame(640, 360);
  const Vec2 small = centre(box_of(quit.object()));
  EXPECT_NEAR(small.x, 320 + 200, 1);
  EXPECT_TRUE(click(small));
  frame(1280, 720);
  EXPECT_FALSE(click(small)) << "the button moved with the resize";
  EXPECT_EQ(recorder->of("ClickButton").size(), 1u);
}

TEST_F(Widgets, FingersOnAWidgetAreKeptFromTheGameWithoutActing) {
  Button& reset = button("Resetbutton", "reset", {0, 0});
  frame();
  const Vec2 on = centre(box_of(reset.object()));
  const Vec2 off{100, 100};  // where a touch stick would catch it
  EXPECT_TRUE(finger(SDL_FINGERDOWN, 1, on));
  EXPECT_FALSE(finger(SDL_FINGERDOWN, 2, off));
  EXPECT_TRUE(finger(SDL_FINGERMOTION, 1, off)) << "a finger taken stays taken";
  EXPECT_FALSE(finger(SDL_FINGERMOTION, 2, on));
  EXPECT_TRUE(finger(SDL_FINGERUP, 1, off));
  EXPECT_FALSE(finger(SDL_FINGERUP, 2, on));
  EXPECT_FALSE(finger(SDL_FINGERMOTION, 1, on)) << "lifted";
  EXPECT_TRUE(recorder->calls.empty()) << "the mouse events made from a touch press buttons";
}

TEST_F(Widgets, DraggingASliderSetsItsValueAsThePlayer) {
  GameObject& o = make_rect("Volume", canvas, {0.5f, 0.5f}, {0, 0}, {440, 40});
  auto& slider = o.add<Slider>();
  slider.max = 100;
  slider.whole_numbers = true;
  slider.target = game;
  slider.handler = "setvolume";
  frame();
  const UiBox box = box_of(o);
  // The knob's centre travels between half a height in from either end.
  auto at = [&](float fraction) {
    return Vec2{box.min.x + 20 + fraction * (box.size().x - 40), centre(box).y};
  };
  EXPECT_TRUE(mouse_down(at(0.25f)));
  EXPECT_FLOAT_EQ(slider.value(), 25) << "a press jumps to the pointer";
  EXPECT_TRUE(mouse_move(at(0.5f) + Vec2{0, 80})) << "off the slider, still dragging";
  EXPECT_FLOAT_EQ(slider.value(), 50);
  frame();
  EXPECT_TRUE(mouse_move(at(1.3f)));
  EXPECT_FLOAT_EQ(slider.value(), 100) << "clamped at the end";
  EXPECT_TRUE(mouse_up(at(0.75f)));
  EXPECT_FLOAT_EQ(slider.value(), 75);
  EXPECT_FALSE(mouse_move(at(0.1f))) << "released";
  EXPECT_FLOAT_EQ(slider.value(), 75);
  EXPECT_EQ(recorder->of("setvolume"), (std::vector<std::string>{"25", "50", "100", "75"}));
}

class Field : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    if (IsSkipped()) return;
    GameObject& o = make_rect("random_seed_input_field", canvas, {0.5f, 1}, {0, -200}, {300, 50});
    field = &o.add<InputField>();
    field->target = game;
    field->value_changed_handler = "changed";
    field->end_edit_handler = "ended";
    frame();
    box = box_of(o);
  }

  InputField* field = nullptr;
  UiBox box;
};

TEST_F(Field, ClickFocusesTypingEditsAndReturnEndsTheEdit) {
  EXPECT_FALSE(type("7")) << "no focus yet";
  EXPECT_TRUE(click(centre(box)));
  EXPECT_TRUE(renderer->text_focused());
  EXPECT_TRUE(type("12"));
  EXPECT_TRUE(type("3"));
  frame();  // typing spans frames
  EXPECT_TRUE(type("4"));
  EXPECT_TRUE(key(SDLK_BACKSPACE));
  EXPECT_EQ(field->text(), "123");
  EXPECT_TRUE(key(SDLK_v)) << "a shortcut key goes to the field, not the game";
  EXPECT_FALSE(key(SDLK_v, false)) << "releases always reach the game";
  EXPECT_TRUE(key(SDLK_RETURN));
  EXPECT_FALSE(renderer->text_focused());
  EXPECT_FALSE(type("9"));
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(recorder->of("changed"), (std::vector<std::string>{"12", "123", "1234", "123"}));
  EXPECT_EQ(recorder->of("ended"), std::vector<std::string>{"123"});
}

TEST_F(Field, CopyCutAndPasteGoThroughTheClipboard) {
  field->set_text_without_notify("UT1-abc");
  EXPECT_FALSE(key(SDLK_c, true, KMOD_LCTRL)) << "without a focused field the keys are the game's";
  ASSERT_TRUE(click(centre(box)));
  EXPECT_TRUE(key(SDLK_c, true, KMOD_LCTRL));
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "UT1-abc");
  SDL_free(copied);
  EXPECT_EQ(field->text(), "UT1-abc") << "copy leaves the field as it was";

  EXPECT_TRUE(key(SDLK_x, true, KMOD_RCTRL));
  EXPECT_EQ(field->text(), "") << "cut empties the field";
  // A code copied out of a message comes with spaces and more lines: only its first line counts.
  ASSERT_EQ(SDL_SetClipboardText("  UT1-xyz \r\nsent from my phone"), 0);
  EXPECT_TRUE(key(SDLK_v, true, KMOD_LCTRL));
  EXPECT_EQ(field->text(), "UT1-xyz");
  EXPECT_EQ(recorder->of("changed"), (std::vector<std::string>{"", "UT1-xyz"}));
}

TEST_F(Field, BackspaceRemovesAWholeCharacter) {
  field->set_text_without_notify("Zürich");
  click(centre(box));
  for (int i = 0; i < 3; ++i) key(SDLK_BACKSPACE);
  EXPECT_EQ(field->text(), "Zür");
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  EXPECT_EQ(field->text(), "Z") << "both bytes of the ü went at once";
}

TEST_F(Field, ClickingElsewhereEndsTheEditAndReachesWhatIsThere) {
  button("Racebutton", "race", {0, -100});
  frame();
  click(centre(box));
  type("42");
  EXPECT_FALSE(click({100, 100})) << "empty space: the game gets the click";
  EXPECT_EQ(recorder->of("ended"), std::vector<std::string>{"42"});
  click(centre(box));
  EXPECT_TRUE(click({640, 260}));
  EXPECT_EQ(recorder->of("ended"), (std::vector<std::string>{"42", "42"}));
  EXPECT_EQ(recorder->of("ClickButton"), std::vector<std::string>{"race"});
}

TEST_F(Field, TheFocusGoesWithTheFieldWhenItIsHidden) {
  click(centre(box));
  field->object().set_active(false);
  frame();
  EXPECT_FALSE(renderer->text_focused());
  EXPECT_FALSE(type("1"));
  EXPECT_TRUE(recorder->of("ended").empty());
}

// A button whose click asks for the scene to be loaded again, as a reset button does.
class Reloader : public Component {
  UPTILT_COMPONENT(Reloader)
 public:
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override {
    if (operation != "ClickButton") return Component::invoke(operation, args, error);
    ++clicks;
    engine().request_reload();
    return true;
  }
  static inline int clicks = 0;
};

TEST_F(UiWindowTest, EventsAfterASceneLoadWaitForTheNextDraw) {
  owned_scene.reset();
  engine.set_scene_builder([](Engine& e, int index, std::string&) {
    auto s = std::make_unique<Scene>(e, index, "reset");
    GameObject& canvas = s->create("Canvas");
    canvas.add<Canvas>();
    GameObject& o = s->create("resetbutton", &canvas);
    auto& b = o.add<Button>();
    b.target = &o;
    o.add<Reloader>();
    return s;
  });
  ASSERT_TRUE(engine.load_now(0));
  Reloader::clicks = 0;
  scene = engine.scene();
  frame();
  EXPECT_TRUE(mouse_down({640, 360}));
  EXPECT_TRUE(mouse_up({640, 360}));
  EXPECT_EQ(Reloader::clicks, 1);
  // A host carrying out the load between events, as the console does.
  engine.apply_pending_load();
  ASSERT_NE(engine.scene(), scene);
  // The old scene's button is gone; the renderer must not reach for it.
  EXPECT_FALSE(mouse_down({640, 360}));
  EXPECT_FALSE(mouse_up({640, 360}));
  EXPECT_EQ(Reloader::clicks, 1);
  scene = engine.scene();
  frame();
  EXPECT_TRUE(click({640, 360}));
  EXPECT_EQ(Reloader::clicks, 2) << "the new scene's button";
}

TEST_F(UiWindowTest, EventsAfterAFrameWithoutADrawAreNotTaken) {
  GameObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  canvas.add<Button>();
  frame();
  engine.run_frame(1.0f / 60);
  EXPECT_FALSE(mouse_down({640, 360})) << "objects may have been destroyed in that frame";
  frame();
  EXPECT_TRUE(mouse_down({640, 360}));
}

}  // namespace
}  // namespace uptilt::test
