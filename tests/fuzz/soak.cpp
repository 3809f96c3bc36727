// The soak run: random flying on every flight scenery for a given time, with random settings
// (in range and far out of it), crashes, reloads, race starts, seed changes and controller
// unplugs; after every fixed step the quad's position, velocity and spin must be finite.
//   build-fuzz/soak SECONDS [SEED]
// Prints one line of figures at the end; exits 1 at the first non-finite state.

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game_harness.h"
#include "platform/engine/random.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace uptilt;

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const char* const kKeys[] = {"stabilizer",
                             "rates",
                             "keyboardinput",
                             "throttlezero",
                             "mode_touch",
                             "deadzone",
                             "mass",
                             "drag",
                             "angulardrag",
                             "superexpo",
                             "expo_ny",
                             "gravity",
                             "throttlerate",
                             "yawrate",
                             "cyclicrate",
                             "laps",
                             "leftvert_multiplicera",
                             "rightvert_multiplicera",
                             "lefthoriz_trim",
                             "selflevelingmaxangle"};
const char* const kAxes[] = {"joyaxis01",      "joyaxis02",     "joyaxis04",      "joyaxis05",
                             "LeftHorizontal", "RightVertical", "RightHorizontal"};
const int kScenes[] = {7, 8, 12};

int32_t draw_value(Random& r) {
  switch (r.range(0, 6)) {
    case 0:
      return INT_MIN;
    case 1:
      return INT_MAX;
    case 2:
      return r.range(-3, 4);
    default:
      return r.range(-200, 10000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak SECONDS [SEED]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  Random r(argc > 2 ? std::atoi(argv[2]) : 1);
  auto& g = fuzz::game();
  long long steps = 0, loads = 0, crashes = 0, races = 0, seeds = 0, unplugs = 0, settings = 0;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::string error;
  while (elapsed() < seconds) {
    const int scene = kScenes[r.range(0, 3)];
    if (!g.engine.load_now(scene, &error)) {
      std::fprintf(stderr, "soak: scene %d: %s\n", scene, error.c_str());
      return 1;
    }
    ++loads;
    const int flight_steps = r.range(50, 1500);
    for (int k = 0; k < flight_steps; ++k) {
      if (r.range(0, 20) == 0)
        for (const char* axis : kAxes) {
          const float extreme = r.range(0, 50) == 0 ? 3.4e38f : 1.5f;
          g.input.set_axis(axis, r.range(-extreme, extreme));
        }
      if (r.range(0, 30) == 0) g.input.set_key(Key::w, r.range(0, 2) == 1);
      if (r.range(0, 30) == 0) g.input.set_key(Key::s, r.range(0, 2) == 1);
      if (r.range(0, 300) == 0) {
        g.input.set_joystick_connected(!g.input.joystick_connected());
        ++unplugs;
      }
      if (r.range(0, 200) == 0) {
        g.prefs.write(kKeys[r.range(0, std::size(kKeys))], draw_value(r));
        ++settings;
      }
      if (r.range(0, 1500) == 0) {
        if (Component* quad = g.engine.scene()->find_component("addforce")) {
          std::string why;
          quad->invoke("die", std::span<const std::string>(), why);
          ++crashes;
        }
      }
      if (r.range(0, 2000) == 0) {
        g.prefs.write("race", 1);
        g.engine.request_reload();
        ++races;
      }
      if (r.range(0, 3000) == 0) {
        g.prefs.write("random_seed", static_cast<int32_t>(r.next_u32()));
        g.engine.request_load(12);
        ++seeds;
      }
      // Frames of one fixed step each, as the window loop runs at 50 steps a second.
      g.input.begin_frame(0.02f);
      g.engine.run_frame(0.02f);
      ++steps;
      GameObject* quad = g.engine.scene()->find("qav250");
      const Rigidbody* body = quad ? quad->get<Rigidbody>() : nullptr;
      if (body && (!finite(quad->position()) || !finite(body->velocity()) ||
                   !finite(body->angular_velocity()))) {
        std::fprintf(stderr, "soak: non-finite quad in scene %d after %lld steps\n",
                     g.engine.scene()->build_index(), steps);
        return 1;
      }
    }
  }
  std::printf(
      "soak: %.0f s, %lld fixed steps (%.1f game hours), %lld scene loads, %lld crashes, "
      "%lld race starts, %lld seed changes, %lld controller toggles, %lld random settings, "
      "0 non-finite states\n",
      elapsed(), steps, steps * 0.02 / 3600.0, loads, crashes, races, seeds, unplugs, settings);
  return 0;
}
