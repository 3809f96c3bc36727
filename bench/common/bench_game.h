#pragma once
// What the benchmarks of the running game share: its scenes, and the engine set up as main()
// sets it up.

namespace uptilt {
class Engine;
class SceneLoader;
}  // namespace uptilt

namespace uptilt::bench {

// Every component registered, reading the source tree's assets; prefabs are cached after the
// first load, as in the game.
const SceneLoader& scene_loader();

// Physics, the class operations and the scenes of scene_loader(), as main() installs them.
void set_up_as_game(Engine& engine);

}  // namespace uptilt::bench
