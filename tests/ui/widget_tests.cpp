#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "ui_fixture.h"

namespace uptilt {
namespace {

// Records every call of one operation; rejects all others, as a game component does.
class Recorder : public Component {
  UPTILT_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string operation = "ClickButton") : operation_(std::move(operation)) {}

  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override {
    if (operation != operation_) return Component::invoke(operation, args, error);
    calls.emplace_back(args.empty() ? "" : args[0]);
    return true;
  }

  std::vector<std::string> calls;

 private:
  std::string operation_;
};

// Takes nothing at all.
class Bystander : public Component {
  UPTILT_COMPONENT(Bystander)
};

TEST_F(UiTest, OpacityMultipliesDownNestedGroups) {
  GameObject& canvas = make("Canvas");
  GameObject& panel = make("Panel", &canvas);
  GameObject& button = make("Button", &panel);
  GameObject& label = make("Text", &button);
  canvas.add<CanvasGroup>().alpha = 0.5f;
  panel.add<Text>();  // not a group
  button.add<CanvasGroup>().alpha = 0.4f;

  EXPECT_FLOAT_EQ(effective_alpha(canvas), 0.5f);
  EXPECT_FLOAT_EQ(effective_alpha(panel), 0.5f);
  EXPECT_FLOAT_EQ(effective_alpha(label), 0.2f);
  EXPECT_FLOAT_EQ(effective_alpha(make("Elsewhere")), 1);

  canvas.get<CanvasGroup>()->set_enabled(false);
  EXPECT_FLOAT_EQ(effective_alpha(label), 0.4f) << "a disabled group does not count";
}

TEST_F(UiTest, ButtonClickReachesTheFirstComponentThatTakesClickButton) {
  GameObject& screen = make("Screen");
  screen.add<Bystander>();
  auto& recorder = screen.add<Recorder>();
  auto& later = screen.add<Recorder>();
  auto& button = make("button_reset").add<Button>();
  button.id = "reset";
  button.target = &screen;

  std::string error;
  ASSERT_TRUE(button.click(error)) << error;
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"reset"});
  EXPECT_TRUE(later.calls.empty()) << "only the first taker runs";

  button.interactable = false;
  EXPECT_FALSE(button.click(error));
  button.interactable = true;
  button.object().set_active(false);
  EXPECT_FALSE(button.click(error));
  EXPECT_EQ(recorder.calls.size(), 1u) << "refused clicks reach nobody";
}

TEST_F(UiTest, ButtonClickFailsWhenNoComponentTakesIt) {
  GameObject& screen = make("Screen");
  screen.add<Bystander>();
  auto& button = make("b").add<Button>();
  std::string error;
  EXPECT_FALSE(button.click(error)) << "no target";
  button.target = &screen;
  EXPECT_FALSE(button.click(error));
  EXPECT_NE(error.find("ClickButton"), std::string::npos) << error;
}

// A slider move and what its handler must see; empty `call` means no call.
struct SliderCase {
  bool whole_numbers;
  float start;
  float move_to;
  float expected;
  const char* call;
};

class SliderTest : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, ClampsRoundsAndNotifiesOnlyOnChange) {
  const SliderCase& c = GetParam();
  GameObject& screen = make("Screen");
  auto& recorder = screen.add<Recorder>("setvolume");
  auto& slider = make("Slidervolume").add<Slider>();
  slider.min = 0;
  slider.max = 100;
  slider.whole_numbers = c.whole_numbers;
  slider.target = &screen;
  slider.handler = "setvolume";
  slider.set_value_without_notify(c.start);
  ASSERT_TRUE(recorder.calls.empty());

  std::string error;
  ASSERT_TRUE(slider.set_value_as_player(c.move_to, error)) << error;
  EXPECT_EQ(slider.value(), c.expected);
  if (*c.call)
    EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
  else
    EXPECT_TRUE(recorder.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SliderTest,
    ::testing::Values(SliderCase{false, 50, 140, 100, "100"}, SliderCase{false, 50, -3, 0, "0"},
                      SliderCase{false, 50, 12.25f, 12.25f, "12.25"},
                      SliderCase{false, 50, 50, 50, ""}, SliderCase{false, 100, 250, 100, ""},
                      SliderCase{true, 50, 12.6f, 13, "13"}, SliderCase{true, 50, 2.5f, 2, "2"},
                      SliderCase{true, 50, 3.5f, 4, "4"}, SliderCase{true, 50, 50.4f, 50, ""}));

TEST_F(UiTest, GameCodeSettingASliderNotifiesAndLogsAMiswiredHandler) {
  GameObject& screen = make("Screen");
  auto& recorder = screen.add<Recorder>("changed");
  auto& slider = make("s").add<Slider>();
  slider.target = &screen;
  slider.handler = "changed";
  EXPECT_TRUE(slider.set_value(0.5f));
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"0.5"});

  slider.handler = "no_such_operation";
  engine.log().take_lines();
  EXPECT_FALSE(slider.set_value(0.25f));
  EXPECT_EQ(slider.value(), 0.25f) << "the value changes even when the handler fails";
  EXPECT_EQ(engine.log().take_lines().size(), 1u);
}

TEST_F(UiTest, InputFieldReportsChangesAndEndOfEdit) {
  GameObject& hud = make("HUD");
  auto& ended = hud.add<Recorder>("entered_seed_value");
  auto& changed = hud.add<Recorder>("seed_changed");
  GameObject& field_object = make("random_seed_input_field");
  GameObject& placeholder = make("Placeholder", &field_object);
  auto& hint = placeholder.add<Text>();
  auto& field = field_object.add<InputField>();
  field.placeholder = &placeholder;
  field.target = &hud;
  field.end_edit_handler = "entered_seed_value";
  field.value_changed_handler = "seed_changed";

  std::string error;
  ASSERT_TRUE(field.set_text_as_player("4711", error)) << error;
  EXPECT_FALSE(hint.enabled()) << "placeholder hidden while there is text";
  ASSERT_TRUE(field.set_text_as_player("4711", error));
  EXPECT_EQ(changed.calls, std::vector<std::string>{"4711"}) << "an unchanged text is no change";
  EXPECT_TRUE(ended.calls.empty());

  ASSERT_TRUE(field.end_edit_as_player(error)) << error;
  EXPECT_EQ(ended.calls, std::vector<std::string>{"4711"});

  field.set_text_without_notify("");
  EXPECT_TRUE(hint.enabled());
  EXPECT_EQ(changed.calls.size(), 1u);
}

}  // namespace
}  // namespace uptilt
