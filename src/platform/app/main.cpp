// uptilt: the game. Parses the launch options, sets up the engine services, opens the start
// scene and runs the loop until the game quits; the preference store is written at the end.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pilot/headless_demo.h"
#include "platform/app/components.h"
#include "platform/app/headless_loop.h"
#include "platform/app/options.h"
#include "platform/app/window_game.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"

#ifndef UPTILT_ASSET_DIR
#define UPTILT_ASSET_DIR "assets"
#endif

namespace {

std::filesystem::path find_assets(const uptilt::LaunchOptions& options, const char* argv0) {
  if (!options.asset_dir.empty()) return options.asset_dir;
  // Next to an installed executable first, then the source tree it was built from.
  std::error_code ec;
  const auto exe = std::filesystem::canonical(argv0, ec);
  if (!ec) {
    const auto installed = exe.parent_path().parent_path() / "share" / "uptilt" / "assets";
    if (std::filesystem::is_directory(installed / "scenes")) return installed;
  }
  return UPTILT_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace uptilt;
  LaunchOptions options;
  std::string error;
  if (!parse_launch_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "uptilt: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(launch_help().c_str(), stdout);
    return 0;
  }

  PrefStore prefs;
  LoadReport report{};
  // A headless run never touches the player's own file unless asked to.
  if (options.prefs_path)
    report = prefs.load(*options.prefs_path);
  else if (!options.headless && !options.demo)  // a demo flies on the game's defaults
    report = prefs.load(default_pref_path());

  Input input;
  Engine engine(prefs, input);
  engine.log().set_sink([](std::string_view line) {
    std::fprintf(stderr, "uptilt: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  if (report.damaged) engine.log().warning(report.warning);
  engine.display().width = options.width;
  engine.display().height = options.height;
  engine.display().fullscreen = options.fullscreen;

  install_physics(engine);
  ComponentRegistry registry;
  register_components(registry);
  register_class_operations(engine);
  SceneLoader loader(find_assets(options, argv[0]), registry);
  engine.set_scene_builder(
      [&loader](Engine& e, int index, std::string& why) { return loader.build(e, index, why); });

  DemoPilot demo(engine);
  int start_scene = options.scene.value_or(0);
  if (options.demo)
    start_scene = demo.begin(
        DemoSettings{options.scene.value_or(12), options.seed, options.laps, !options.headless});

  // A scene that cannot be built has been reported by the log; nothing half-built runs.
  if (!engine.load_now(start_scene, &error)) return 1;

  int status = 0;
  if (options.demo && options.headless) {
    const DemoResult result = run_demo(engine, input, demo, options.frame_time);
    std::fputs((demo_json(result) + "\n").c_str(), stdout);
    status = result.finished ? 0 : 1;
  } else {
    status = options.headless ? run_headless(engine, input, options.frame_time, std::cin, std::cout)
                              : run_window(engine, options);
  }

  if (options.demo) demo.stop();  // the store as it was before the demo's own keys

  // A normal end makes every write durable.
  if (!prefs.flush(&error)) {
    std::fprintf(stderr, "uptilt: the settings could not be saved: %s\n", error.c_str());
    return 1;
  }
  return status;
}
