// uptilt: the game. Parses the launch options, sets up the engine services, opens the start
// scene and runs the loop until the game quits; the preference store is written at the end.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/components.h"
#include "app/headless_loop.h"
#include "app/options.h"
#include "app/quiet_stderr.h"
#include "app/replay_window.h"
#include "app/window_game.h"
#include "pilot/headless_demo.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/scenes/loader.h"
#include "replay/replay_report.h"
#include "replay/replay_service.h"
#include "replay/share_code.h"

#ifndef UPTILT_INSTALLED_ASSETS
#error "UPTILT_INSTALLED_ASSETS: the asset folder relative to the installed executable's folder"
#endif

namespace {

std::filesystem::path executable_path(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::canonical(argv0, ec);
  return ec ? std::filesystem::path() : exe;
}

// The scenes and prefabs, found from where the program is, so that an installed or unpacked
// game runs wherever it is put: installed beside it (<prefix>/games/uptilt and
// <prefix>/share/games/uptilt/assets), or the "assets" link that a build tree puts next to the
// executable. Empty with `looked` listing the folders tried when neither holds scenes.
std::filesystem::path find_assets(const uptilt::LaunchOptions& options, const char* argv0,
                                  std::string& looked) {
  if (!options.asset_dir.empty()) return options.asset_dir;
  const std::filesystem::path exe = executable_path(argv0);
  if (exe.empty()) {
    looked = "nowhere: the program's own path is unknown";
    return {};
  }
  std::error_code ec;
  for (const auto& dir :
       {exe.parent_path() / UPTILT_INSTALLED_ASSETS, exe.parent_path() / "assets"}) {
    const auto normal = dir.lexically_normal();
    if (std::filesystem::is_directory(normal / "scenes", ec)) return normal;
    looked += (looked.empty() ? "" : ", ") + normal.string();
  }
  return {};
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
  if (options.help || options.version) {
    std::fputs((options.help ? launch_help() : launch_version()).c_str(), stdout);
    return 0;
  }
  std::string looked;
  const std::filesystem::path assets = find_assets(options, argv[0], looked);
  if (assets.empty()) {
    std::fprintf(stderr, "uptilt: the game's scenes are missing (looked in %s; --assets DIR)\n",
                 looked.c_str());
    return 1;
  }

  PrefStore prefs;
  LoadReport report{};
  // A headless run never touches the player's own file unless asked to.
  if (options.prefs_path) report = prefs.load(*options.prefs_path);
  // A demo flies on the game's defaults; a replay brings its own settings.
  else if (!options.headless && !options.demo && !options.replay_path)
    report = prefs.load(default_pref_path());

  Input input;
  Engine engine(prefs, input);
  engine.log().set_sink([verbose = options.verbose](std::string_view line) {
    // A normal start prints nothing: info lines (the GL driver, a missing sound device) stay
    // in the log for the console and --verbose. Log marks the others by these prefixes.
    if (!verbose && !line.starts_with("warning: ") && !line.starts_with("error: ")) return;
    const std::string text = "uptilt: " + std::string(line) + "\n";
    [[maybe_unused]] const ssize_t written =
        write(QuietStderr::terminal_fd(), text.data(), text.size());
  });
  if (report.damaged) engine.log().warning(report.warning);
  engine.display().width = options.width;
  engine.display().height = options.height;
  engine.display().fullscreen = options.fullscreen;

  install_physics(engine);
  ComponentRegistry registry;
  register_components(registry);
  register_class_operations(engine);
  const auto replays = replay::ReplayService::install(
      engine, options.data_dir   ? std::filesystem::path(*options.data_dir)
              : options.headless ? std::filesystem::path()
                                 : replay::default_data_folder());
  SceneLoader loader(assets, registry);
  engine.set_scene_builder(
      [&loader](Engine& e, int index, std::string& why) { return loader.build(e, index, why); });
  replays->set_sandbox_builder(
      [&loader](Engine& e, int index, std::string& why) { return loader.build(e, index, why); });

  if (options.replay_path) {
    replay::Recording recording;
    if (!replay::read_recording_file(*options.replay_path, recording, error)) {
      std::fprintf(stderr, "uptilt: cannot replay %s\n", error.c_str());
      return 1;
    }
    if (!options.headless) return run_replay_window(engine, *replays, recording, options);
    std::string result;
    const bool played = replay::run_replay_to_end(engine, *replays, recording, result);
    std::puts(result.c_str());
    return played ? 0 : 1;
  }

  DemoPilot demo(engine);
  int start_scene = options.scene.value_or(0);
  if (options.demo)
    start_scene = demo.begin(
        DemoSettings{options.scene.value_or(12), options.seed, options.laps, !options.headless});

  if (options.code) {
    replay::Recording race;
    if (!replay::decode_share_code(*options.code, race, error) ||
        !replays->load_code(race, error)) {
      std::fprintf(stderr, "uptilt: cannot use the share code: %s\n", error.c_str());
      return 1;
    }
  } else if (!engine.load_now(start_scene, &error)) {
    // A scene that cannot be built has been reported by the log; nothing half-built runs.
    return 1;
  }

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
