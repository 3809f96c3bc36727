#pragma once
// The headless loop: console commands from a stream, each frame exactly the frame time.

#include <iosfwd>

namespace uptilt {

class Engine;
class Input;

// Runs until the input ends or the game quits. Returns the exit status.
int run_headless(Engine& engine, Input& input, float frame_time, std::istream& in,
                 std::ostream& out);

}  // namespace uptilt
