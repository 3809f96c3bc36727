#include "pilot/headless_demo.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace uptilt {

DemoResult run_demo(Engine& engine, Input& input, DemoPilot& demo, float frame_time) {
  while (demo.running() && !demo.done() && !engine.quit_requested()) {
    input.begin_frame(frame_time);
    engine.run_frame(frame_time);
  }
  return demo.result();
}

}  // namespace uptilt
