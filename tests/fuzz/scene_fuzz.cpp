// The scene and prefab loader on arbitrary scene text, with the real components and prefabs:
// a scene or one line of error, never a crash; a scene that builds runs a few frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& g = uptilt::fuzz::game();
  g.scene_text.assign(reinterpret_cast<const char*>(data), size);
  g.prefs.delete_all();
  std::string error;
  if (g.engine.load_now(99, &error)) {
    g.run_frames(3);
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    std::abort();  // an error is one line that says what
  }
  return 0;
}
