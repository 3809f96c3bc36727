#pragma once
// Launch options of the executable. The game's own settings live in the preference store.

#include <optional>
#include <string>
#include <vector>

namespace uptilt {

struct LaunchOptions {
  bool headless = false;  // no window, no sound; the console on standard input
  bool console = false;   // the console on standard input in a window too
  bool help = false;
  bool version = false;
  bool verbose = false;      // the libraries' messages and the game's info lines on standard error
  std::optional<int> scene;  // build index to start at (default 0, the main menu)
  std::optional<std::string> prefs_path;
  float frame_time = 1.0f / 60.0f;  // headless seconds per frame
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::optional<std::string> replay_path;  // a recording to play back
  std::optional<std::string> data_dir;
  std::optional<std::string>
      code;  // a share code: its course and ghost     // personal bests; none headless unless given
  std::string asset_dir;  // empty: the installed or source asset folder
  // The built-in pilot races a course (--demo); --seed and --laps go with it.
  bool demo = false;
  std::optional<int> seed;
  int laps = 1;
};

// Parses argv. Returns false with a one-line `error` on a wrong option.
bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out,
                          std::string& error);

// The text of --help.
std::string launch_help();

// "uptilt 0.1.0": the text of --version.
std::string launch_version();

}  // namespace uptilt
