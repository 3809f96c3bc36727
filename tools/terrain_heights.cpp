// terrain_heights: prints the surface height of a terrain at world x, z points, exactly as the
// game's Terrain component computes it. The scene scripts use it to stand gates, trees and the
// start pad on the ground.
//
//   terrain_heights SEED AMPLITUDE SCALE SX SY SZ CX CY CZ ISLAND RESOLUTION [X Z]…
// prints one line "X Z -> HEIGHT" per point.

#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/pref_store.h"

int main(int argc, char** argv) {
  using namespace uptilt;
  if (argc < 12 || (argc - 12) % 2 != 0) {
    std::fputs(
        "usage: terrain_heights SEED AMPLITUDE SCALE SX SY SZ CX CY CZ ISLAND RESOLUTION [X "
        "Z]...\n",
        stderr);
    return 2;
  }
  auto f = [&](int i) { return static_cast<float>(std::atof(argv[i])); };
  PrefStore prefs;
  Input input;
  Engine engine(prefs, input);
  Scene scene(engine, 0, "terrain");
  GameObject& object = scene.create("Terrain");
  Terrain& t = object.add<Terrain>();
  t.relief_seed = std::atoi(argv[1]);
  t.relief_amplitude = f(2);
  t.relief_scale = f(3);
  t.size = {f(4), f(5), f(6)};
  object.set_position({f(7), f(8), f(9)});
  t.relief_island = f(10);
  t.resolution = std::atoi(argv[11]);
  t.generate();
  for (int i = 12; i + 1 < argc; i += 2)
    std::printf("%g %g -> %.3f\n", f(i), f(i + 1), t.height_at(f(i), f(i + 1)));
  return 0;
}
