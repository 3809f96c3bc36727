#pragma once
// Where device events come from. A backend writes the devices' state into Input through its
// backend setters; Input::begin_frame polls the attached backend first, so one call per frame
// reads the devices and fixes the frame's state.

namespace uptilt {

class Input;

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Reads pending device events and writes them to `input` with its backend setters. Called by
  // Input::begin_frame, once per frame, before the frame's state is fixed.
  virtual void poll(Input& input) = 0;
};

// No devices: the state is whatever the setters were last given (the console's scripted input
// calls them directly between frames).
class NullInputBackend final : public InputBackend {
 public:
  void poll(Input&) override {}
};

}  // namespace uptilt
