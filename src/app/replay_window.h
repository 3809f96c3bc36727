#pragma once
// Watching a recording in a window: the recorded frames at their own pace, with the viewer's
// keys (the game's input plays the recording, so these never reach the game):
//   Space or P  pause and resume     R  from the start again
//   C           quad's camera or ground camera     Escape  end

namespace uptilt {

class Engine;
struct LaunchOptions;
namespace replay {
class ReplayService;
struct Recording;
}  // namespace replay

int run_replay_window(Engine& engine, replay::ReplayService& service,
                      const replay::Recording& recording, const LaunchOptions& options);

}  // namespace uptilt
