// The console in-process on the fixture scene: replies, errors that change nothing, and lines
// that must never crash it.

#include <gtest/gtest.h>

#include "app/components.h"
#include "platform/automation/console.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace uptilt {
namespace {

// Takes ClickButton and a two-argument operation, to see what reaches a component.
class Clicker : public Component {
  UPTILT_COMPONENT(Clicker)
 public:
  std::vector<std::string> calls;
  bool invoke(std::string_view op, std::span<const std::string> args, std::string& error) override {
    if (op == "ClickButton" && args.size() == 1) {
      calls.push_back("click " + args[0]);
      return true;
    }
    if (op == "Add" && args.size() == 2) {
      calls.push_back("add " + args[0] + " " + args[1]);
      return true;
    }
    return Component::invoke(op, args, error);
  }
};

struct ConsoleTest : testing::Test {
  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;
  SceneLoader loader{UPTILT_FIXTURE_ASSETS, (register_components(registry), registry)};
  Console console{engine,
                  [this](float dt) {
                    input.begin_frame(dt);
                    engine.run_frame(dt);
                  },
                  1.0f / 60.0f};
  Clicker* clicker = nullptr;

  ConsoleTest() {
    install_physics(engine);
    engine.set_scene_builder(
        [this](Engine& e, int i, std::string& why) { return loader.build(e, i, why); });
    std::string error;
    EXPECT_TRUE(engine.load_now(0, &error)) << error;
    clicker = &engine.scene()->create("Clicker").add<Clicker>();
  }

  Json send(const std::string& line) {
    const std::string reply = console.execute(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    return Json::parse(reply);
  }
  Json state() {
    return Json{send("scene"), send("pref dump"), send("get Box"), send("get Timer"),
                send("get Lampa 1")};
  }
};

TEST_F(ConsoleTest, FramesAndStepsCountFixedSteps) {
  EXPECT_EQ(send("frames 3"), Json::parse(R"({"ok":true,"frames":3,"fixed_steps":2})"));
  const Json steps = send("steps 10");
  EXPECT_EQ(steps["fixed_steps"], 10);
  EXPECT_EQ(send("scene")["fixed_steps"], 12);
  EXPECT_EQ(send("frame_time 0.05")["ok"], true);
  EXPECT_EQ(send("frames 2")["fixed_steps"], 5);  // 0.1 s
}

TEST_F(ConsoleTest, StepsGiveUpWhenTimeStandsStill) {
  engine.time().set_time_scale(0);
  const Json r = send("steps 1");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("10000 frames"), std::string::npos);
}

TEST_F(ConsoleTest, ObjectsFieldsAndTexts) {
  const Json box = send("get Box");
  EXPECT_EQ(box["ok"], true);
  EXPECT_EQ(box["position"], Json::parse("[0.0,5.0,0.0]"));
  EXPECT_EQ(box["components"]["Rigidbody"]["mass"], 2.0);
  EXPECT_EQ(box["components"]["AudioSource"].size(), 2u);
  EXPECT_EQ(box["components"]["AudioSource"][1]["clip"], "crash");
  EXPECT_EQ(box["components"]["Collider"][0]["shape"], "box");
  EXPECT_EQ(send("get Gate 1")["children"], Json::parse(R"(["Light"])"));
  EXPECT_EQ(send("get Terrain")["components"]["Terrain"]["size"],
            Json::parse("[100.0,10.0,100.0]"));

  EXPECT_EQ(send("text Racebutton")["text"], "Timed Race");  // a button's label
  EXPECT_EQ(send("text Timer")["text"], "Get ready");
  EXPECT_EQ(send("field Lampa 1 CanvasGroup alpha")["value"], 0.2);
  EXPECT_EQ(send("setfield Lampa 1 CanvasGroup alpha 0.75")["value"], 0.75);
  EXPECT_EQ(send("setfield Timer Text text GO! now")["value"], "GO! now");
  EXPECT_EQ(send("text Timer")["text"], "GO! now");
  EXPECT_EQ(send("set Box position 1 2 3")["ok"], true);
  EXPECT_EQ(send("get Box")["position"], Json::parse("[1.0,2.0,3.0]"));
  EXPECT_EQ(send("set Gate 1 active false")["active"], false);
  EXPECT_EQ(send("find Gate")["names"], Json::array());
  EXPECT_EQ(send("get Gate 1")["active"], false);  // get sees inactive objects
  EXPECT_EQ(send("set Box velocity 0 0 4")["ok"], true);
  EXPECT_EQ(send("get Box")["components"]["Rigidbody"]["velocity"], Json::parse("[0.0,0.0,4.0]"));
}

// Objects that share a name are told apart by their parents; a slider's label and a picture
// drawn by the program are read as a player would see them.
TEST_F(ConsoleTest, PathsSliderLabelsAndPixels) {
  Scene& scene = *engine.scene();
  for (const char* name : {"Slidermass", "Sliderdrag"}) {
    GameObject& slider = scene.create(name);
    slider.add<Slider>();
    scene.create("Slidertext", &slider).add<Text>().text = std::string(name) + " label";
  }
  GameObject& picture = scene.create("Graph/1");  // a name holding the separator
  auto pixels = std::make_shared<Image2D>(4, 2, Vec4{0, 0, 0, 1});
  pixels->set_pixel(3, 1, Vec4{1, 0.5f, 0, 1});
  show_picture(picture.add<Image>(), "graph", pixels);

  EXPECT_EQ(send("text Sliderdrag")["text"], "Sliderdrag label");
  EXPECT_EQ(send("get Slidermass/Slidertext")["name"], "Slidertext");
  EXPECT_EQ(send("text Slidermass/Slidertext")["text"], "Slidermass label");
  EXPECT_EQ(send("setfield Sliderdrag/Slidertext Text text x")["value"], "x");
  EXPECT_EQ(send("text Sliderdrag")["text"], "x");
  EXPECT_EQ(send("get Gate 1/Light")["parent"], "Gate 1");
  EXPECT_EQ(send("get Gate 1/Nothing")["ok"], false);

  EXPECT_EQ(send("pixel Graph/1 3 1")["rgba"], Json::parse("[1.0,0.5019608,0.0,1.0]"));
  EXPECT_EQ(send("pixel Graph/1 0 0")["rgba"], Json::parse("[0.0,0.0,0.0,1.0]"));
  EXPECT_EQ(send("get Graph/1")["components"]["Image"]["picture"], "graph");
  for (const char* bad : {"pixel Graph/1 4 0", "pixel Graph/1 0 -1", "pixel Gate 1 0 0",
                          "pixel Nobody 0 0", "pixel Graph/1 0"})
    EXPECT_EQ(send(bad)["ok"], false) << bad;
}

TEST_F(ConsoleTest, PlayerInterface) {
  engine.scene()->find("Racebutton")->get<Button>()->target = &clicker->object();
  EXPECT_EQ(send("click Racebutton")["ok"], true);
  EXPECT_EQ(clicker->calls, std::vector<std::string>{"click race"});
  EXPECT_EQ(send("click Timer")["ok"], false);  // not a button
  EXPECT_EQ(send("slider Volume 150")["value"], 100.0);
  EXPECT_EQ(send("type seed field  12 34 ")["text"], " 12 34 ");
  EXPECT_EQ(send("endedit seed field")["text"], " 12 34 ");
  EXPECT_EQ(send("call Clicker Add 1 2")["ok"], true);
  EXPECT_EQ(clicker->calls.back(), "add 1 2");
  EXPECT_EQ(send("call Clicker Nothing")["ok"], false);

  bool paused = false;
  engine.register_static_operation(
      "Host", "Pause", [&](Engine&, std::span<const std::string> a, std::string& error) {
        if (a.size() != 1) {
          error = "Pause takes true or false";
          return false;
        }
        paused = a[0] == "true";
        return true;
      });
  EXPECT_EQ(send("call Host Pause true")["ok"], true);
  EXPECT_TRUE(paused);
  EXPECT_EQ(send("call Host Pause")["error"], "Pause takes true or false");
}

TEST_F(ConsoleTest, PreferenceStore) {
  EXPECT_EQ(send("pref get race")["value"], nullptr);
  EXPECT_EQ(send("pref set race 1")["ok"], true);
  EXPECT_EQ(send("pref set key with spaces -5")["ok"], true);
  EXPECT_EQ(send("pref get key with spaces")["value"], -5);
  EXPECT_EQ(send("pref dump")["prefs"], Json::parse(R"({"key with spaces":-5,"race":1})"));
  EXPECT_EQ(send("pref set race 2147483648")["ok"], false);
  EXPECT_EQ(send("pref delete-all")["ok"], true);
  EXPECT_EQ(send("pref dump")["prefs"], Json::object());
  EXPECT_EQ(send("pref flush")["ok"], true);  // in memory: nothing to write
}

TEST_F(ConsoleTest, BadCommandsSayWhyAndChangeNothing) {
  send("pref set race 1");
  const Json before = state();
  const char* lines[] = {
      "jump",
      "frames",
      "frames -1",
      "frames x",
      "frames 1000001",
      "steps 1000001",
      "steps 99999999999",
      "steps 1 2",
      "load 99",
      "load -3",
      "get Nobody",
      "get",
      "text Box",
      "field Box Rigidbody",
      "field Box Rigidbody nothing",
      "field Box Nope mass",
      "setfield Box Rigidbody mass heavy",
      "setfield Box Rigidbody mass nan",
      "setfield Box Rigidbody mass -inf",
      "setfield Lampa 1 CanvasGroup alpha",
      "set Box position 1 2",
      "set Box spin 1 2 3",
      "set Box position 1 2 z",
      "set Box active maybe",
      "axis joyaxis01",
      "key q sideways",
      "key shift down",
      "tap",
      "pointer 1",
      "button left",
      "touch 1 2 3 wiggle",
      "touch x 1 2 began",
      "gyro 1 2",
      "joystick maybe",
      "click",
      "click Nobody",
      "slider Volume loud",
      "slider Timer 3",
      "type Nobody 3",
      "endedit Timer",
      "call",
      "call Nobody Op",
      "pref",
      "pref get",
      "pref set race",
      "pref set race 1.5",
      "pref wipe",
      "screenshot /tmp/x.png",
      "quit now",
      "get \"unclosed",
      "frame_time 0",
      "frame_time -1",
      "setfield Box Rigidbody mass",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const Json r = send(line);
    EXPECT_EQ(r["ok"], false);
    ASSERT_TRUE(r["error"].is_string());
    EXPECT_FALSE(r["error"].get<std::string>().empty());
  }
  EXPECT_EQ(state(), before);
  EXPECT_EQ(console.execute(""), "");
  EXPECT_EQ(console.execute("   # a comment"), "");
}

TEST_F(ConsoleTest, NoLineCrashesIt) {
  // Words of every command mixed with junk, numbers at the edges and odd bytes.
  const std::vector<std::string> words = {
      "frames",      "steps",      "load", "get",      "field",    "setfield",
      "set",         "axis",       "key",  "tap",      "pointer",  "touch",
      "click",       "slider",     "type", "endedit",  "call",     "pref",
      "text",        "find",       "Box",  "Timer",    "Lampa 1",  "\"Gate 1\"",
      "Rigidbody",   "Text",       "text", "mass",     "velocity", "gate[999999999999]",
      "heights[-1]", "heights[4]", "1e39", "-0",       "nan",      "inf",
      "2147483648",  "\"",         "\\",   "\xff\xfe", "\t",       "position",
      "active",      "true",       "get",  "dump",     "0",        "3"};
  uint32_t x = 12345;
  for (int line = 0; line < 3000; ++line) {
    std::string text;
    x = x * 1103515245u + 12345u;
    const int n = 1 + (x >> 16) % 6;
    for (int i = 0; i < n; ++i) {
      x = x * 1103515245u + 12345u;
      text += words[(x >> 16) % words.size()] + " ";
    }
    // "steps" and "frames" with huge counts would only take long; keep them short.
    if (text.starts_with("steps ") || text.starts_with("frames "))
      text = text.substr(0, text.find(' ')) + " 1";
    const std::string reply = console.execute(text);
    if (reply.empty()) continue;
    const Json r = Json::parse(reply);
    ASSERT_TRUE(r.contains("ok")) << text;
  }
}

}  // namespace
}  // namespace uptilt
