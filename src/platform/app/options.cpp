#include "platform/app/options.h"

#include <charconv>
#include <cmath>

namespace uptilt {

namespace {

template <class T>
bool number(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string launch_help() {
  return "usage: uptilt [options]\n"
         "\n"
         "  --scene N         start at build index N (default 0, the main menu)\n"
         "  --prefs PATH      use PATH as the preference file\n"
         "                    (default $XDG_CONFIG_HOME/uptilt/prefs; none when headless)\n"
         "  --width W         window width in pixels (default 1280)\n"
         "  --height H        window height in pixels (default 720)\n"
         "  --fullscreen      start in full screen\n"
         "  --console         read console commands from standard input in a window too\n"
         "  --headless        no window and no sound; console commands on standard input\n"
         "  --frame-time S    seconds of game time per headless frame (default 1/60)\n"
         "  --assets DIR      the folder holding scenes/ and prefabs/\n"
         "  --demo            the built-in pilot races the course of --scene (default 12);\n"
         "                    headless it prints the result as one JSON line\n"
         "  --seed S          with --demo: the seed of the generated course\n"
         "  --laps L          with --demo: laps to race (default 1)\n"
         "  --help            show this text\n";
}

bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out,
                          std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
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
      if (!number(*v, n) || n < 0) {
        error = "--scene needs a build index, not \"" + *v + "\"";
        return false;
      }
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
      if (!number(*v, s) || !(s > 0) || s > 10) {
        error = "--frame-time needs seconds above 0 and at most 10, not \"" + *v + "\"";
        return false;
      }
      out.frame_time = s;
    } else if (a == "--width" || a == "--height") {
      const std::string* v = value("pixels");
      int n = 0;
      if (!v) return false;
      if (!number(*v, n) || n < 64 || n > 16384) {
        error = a + " needs pixels between 64 and 16384, not \"" + *v + "\"";
        return false;
      }
      (a == "--width" ? out.width : out.height) = n;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return false;
      out.asset_dir = *v;
    } else if (a == "--demo") {
      out.demo = true;
    } else if (a == "--seed") {
      const std::string* v = value("a whole number");
      int n = 0;
      if (!v) return false;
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
  if ((out.seed || out.laps != 1) && !out.demo) {
    error = "--seed and --laps go with --demo";
    return false;
  }
  return true;
}

}  // namespace uptilt
