#pragma once
// A demo run without a window, as fast as the machine goes: frames of exactly `frame_time`
// until the race is finished or the pilot gives up.

#include "pilot/demo.h"

namespace uptilt {

class Engine;
class Input;

// Runs frames of the engine's present scene (begun with demo.begin and loaded) until the
// demo is done or the game quits, and returns the result.
DemoResult run_demo(Engine& engine, Input& input, DemoPilot& demo, float frame_time);

}  // namespace uptilt
