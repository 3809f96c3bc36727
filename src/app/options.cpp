/*
 * Turns the argument list into a LaunchOptions and supplies the texts for help and version. The
 * parser walks the arguments once, left to right; options that take a value fetch it through a
 * shared lambda that also moves the loop index, and numbers go through one strict conversion
 * helper. The first wrong argument ends the parse with a message, and rules that involve two
 * options are checked after the walk.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace uptilt {

namespace {

// Accepts the text only if the whole of it is one number that fits T. "12" passes; "12x" stops
// before the end, "+5" and " 5" do not start a number for from_chars, and 99999999999 is out of
// range for an int. After a false return `out` may still have changed ("12x" leaves 12 in it), so
// callers convert into a local and copy it only on success.
template <class T>
bool number(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

// The defaults quoted here are typed by hand. They repeat the initial values in LaunchOptions and
// the fallback scenes 0 and 12 in main, so a change there needs one here too.
std::string launch_help() {
  return "usage: uptilt [options]\n"
         "Starts the game in a window at the main menu.\n"
         "\n"
         "options:\n"
         "  --scene N         start at build index N (default 0, the main menu; list below)\n"
         "  --prefs PATH      keep the settings in PATH instead of the usual file\n"
         "                    (a headless run keeps none unless given this)\n"
         "  --width W         window width in pixels (default 1280)\n"
         "  --height H        window height in pixels (default 720)\n"
         "  --fullscreen      start in full screen\n"
         "  --console         read console commands from standard input in a window too\n"
         "  --headless        no window and no sound; console commands on standard input\n"
         "  --frame-time S    seconds of game time per headless frame (default 1/60)\n"
         "  --replay FILE     play a recorded flight back (headless: print its end as JSON)\n"
         "  --code CODE       fly the course of a share code against its ghost\n"
         "  --data DIR        keep personal bests in DIR instead of the usual folder\n"
         "                    (a headless run keeps none unless given this)\n"
         "  --assets DIR      the folder holding scenes/ and prefabs/\n"
         "                    (default: the one installed with the program)\n"
         "  --demo            the built-in pilot races the course of --scene (default 12);\n"
         "                    headless it prints the result as one JSON line\n"
         "  --seed S          with --demo: the seed of the generated course\n"
         "  --laps L          with --demo: laps to race (default 1)\n"
         "  --verbose         show the game's log and the messages of the sound and\n"
         "                    graphics libraries on standard error\n"
         "  --version         print the version and exit\n"
         "  --help            print this text and exit\n"
         "\n"
         "scenes by build index:\n"
         "   0  main menu\n"
         "   1  axis assignment\n"
         "   2  settings\n"
         "   3  calibration\n"
         "   6  desert\n"
         "   7  island\n"
         "   8  meadow\n"
         "   9  playground\n"
         "  11  two towers\n"
         "  12  generated course\n"
         "  13  car park\n"
         "\n"
         "files:\n"
         "  settings          $XDG_CONFIG_HOME/uptilt/prefs (default ~/.config/uptilt/prefs)\n"
         "  personal bests    $XDG_DATA_HOME/uptilt/ (default ~/.local/share/uptilt/)\n"
         "\n"
         "keys while flying:\n"
         "  W, S              throttle up, down (keyboard input; it stays where you leave it)\n"
         "  A, D              yaw left, right\n"
         "  Up, Down          pitch forward, back\n"
         "  Left, Right       roll left, right\n"
         "  C or Space        the quad's camera or the ground camera\n"
         "  L                 next flight mode; U, I, O: self-levelling, acro, 3D\n"
         "  T                 start or abort a timed race\n"
         "  P                 pause or resume\n"
         "  R                 reset the quad to its start\n"
         "  V                 hide or show the on-screen controls\n"
         "  G                 roll a new course (generated course)\n"
         "  Escape            back to the main menu\n"
         "  F11 or Alt+Enter  full screen\n"
         "  F12 ten times     delete every stored setting\n";
}

std::string launch_version() {
  return std::string("uptilt ") + UPTILT_VERSION + "\n";
}

// `args` must not include the program name. `out` is filled as the walk goes, so after a failure
// it holds whatever came before the wrong argument. A repeated option overwrites its earlier
// value, and --help does not end the walk: an unknown option after it is still an error.
bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out,
                          std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even if it begins with dashes. The result points into
    // `args`, or is null with `error` already set, which is why callers just return false on null.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      // Consumes the value: for "--scene 7", i goes from 0 to 1 here, and the loop's own step then
      // passes over the 7. `a` still refers to the option's name afterwards.
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--console") {
      out.console = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--scene") {
      const std::string* v = value("a build index");
      int n = 0;
      if (!v) return false;
      // No upper limit here; an index that has no scene is found out only when the scene is
      // loaded.
      if (!number(*v, n) || n < 0) {
        error = "--scene needs a build index, not \"" + *v + "\"";
        return false;
      }
      // Left unset, the start depends on the mode: main falls back to 0 for a plain start and 12
      // for a demo.
      out.scene = n;
    } else if (a == "--prefs") {
      const std::string* v = value("a file path");
      if (!v) return false;
      if (v->empty()) {
        error = "--prefs needs a file path";
        return false;
      }
      out.prefs_path = *v;
    } else if (a == "--frame-time") {
      const std::string* v = value("seconds");
      float s = 0;
      if (!v) return false;
      // Written as !(s > 0) so that "nan", which from_chars accepts, is refused too; s <= 0 would
      // let it through. "inf" fails the upper limit. A fraction such as "1/60" is not a number
      // here, since the conversion stops at the slash.
      if (!number(*v, s) || !(s > 0) || s > 10) {
        error = "--frame-time needs seconds above 0 and at most 10, not \"" + *v + "\"";
        return false;
      }
      out.frame_time = s;
    } else if (a == "--width" || a == "--height") {
      const std::string* v = value("pixels");
      int n = 0;
      if (!v) return false;
      // Both limits are allowed values: 64 passes and 63 does not.
      if (!number(*v, n) || n < 64 || n > 16384) {
        error = a + " needs pixels between 64 and 16384, not \"" + *v + "\"";
        return false;
      }
      (a == "--width" ? out.width : out.height) = n;
    } else if (a == "--code") {
      const std::string* v = value("a share code");
      if (!v) return false;
      // Kept undecoded, even when empty; main decodes it later and reports a bad code itself.
      out.code = *v;
    } else if (a == "--replay" || a == "--data") {
      const std::string* v = value(a == "--replay" ? "a recording file" : "a folder");
      if (!v) return false;
      if (v->empty()) {
        error = a + " needs " + (a == "--replay" ? "a recording file" : "a folder");
        return false;
      }
      (a == "--replay" ? out.replay_path : out.data_dir) = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return false;
      // An empty name is not an error: find_assets in main then searches as if the option had not
      // been given.
      out.asset_dir = *v;
    } else if (a == "--demo") {
      out.demo = true;
    } else if (a == "--seed") {
      const std::string* v = value("a whole number");
      int n = 0;
      if (!v) return false;
      // Negative seeds are accepted; only text that is not an int is refused.
      if (!number(*v, n)) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return false;
      }
      out.seed = n;
    } else if (a == "--laps") {
      const std::string* v = value("a number of laps");
      int n = 0;
      if (!v) return false;
      if (!number(*v, n) || n < 1 || n > 99) {
        error = "--laps needs 1 to 99, not \"" + *v + "\"";
        return false;
      }
      out.laps = n;
    } else {
      error = "unknown option \"" + a + "\" (see uptilt --help)";
      return false;
    }
  }
  // Checked after the walk so that order does not matter: "--seed 5 --demo" is fine. The seed is
  // tested for presence, not value, so --seed 0 without --demo is refused, while --laps 1 equals
  // the default and passes.
  if ((out.seed || out.laps != 1) && !out.demo) {
    error = "--seed and --laps go with --demo";
    return false;
  }
  return true;
}

}  // namespace uptilt
