#include "app/headless_loop.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/automation/console.h"
#include "platform/input/input.h"

namespace uptilt {

namespace {

// Without a window a requested resolution is the screen at once, so the rules that read the
// screen size can be tried headless; full screen keeps the size.
void apply_display_requests(Display& d) {
  if (d.requested_width > 0 && d.requested_height > 0) {
    d.width = d.requested_width;
    d.height = d.requested_height;
  }
  d.requested_width = d.requested_height = 0;
}

}  // namespace

int run_headless(Engine& engine, Input& input, float frame_time, std::istream& in,
                 std::ostream& out) {
  Console console(
      engine,
      [&](float seconds) {
        input.begin_frame(seconds);
        engine.run_frame(seconds);
        apply_display_requests(engine.display());
      },
      frame_time);
  std::string line;
  while (!engine.quit_requested() && std::getline(in, line)) {
    const std::string reply = console.execute(line);
    if (!reply.empty()) out << reply << '\n' << std::flush;
  }
  return 0;
}

}  // namespace uptilt
