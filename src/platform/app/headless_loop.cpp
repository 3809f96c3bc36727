#include "platform/app/headless_loop.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/automation/console.h"
#include "platform/input/input.h"

namespace uptilt {

int run_headless(Engine& engine, Input& input, float frame_time, std::istream& in,
                 std::ostream& out) {
  Console console(
      engine,
      [&](float seconds) {
        input.begin_frame(seconds);
        engine.run_frame(seconds);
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
