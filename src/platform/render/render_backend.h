#pragma once
// Where frames are drawn. The window loop owns one backend and calls it once per frame after
// every update; the headless loop uses the null backend.

#include <string>

#include "platform/engine/display.h"

namespace uptilt {

class Scene;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws one frame of `scene` (null between scenes: clears the screen) with its cameras, lights,
  // meshes and canvases; applies and clears the requests in `display`.
  virtual void draw_frame(const Scene* scene, Display& display) = 0;
  // Ends the frame after the UI has been drawn over it and before the buffers are swapped:
  // a requested screenshot is taken here, so it shows the UI too.
  virtual void finish_frame() {}
  // Asks for a PNG of the next drawn frame at `path`. False with a reason when this backend
  // draws nothing.
  virtual bool request_screenshot(const std::string& path, std::string& error) = 0;
};

// Draws nothing; a requested resolution takes effect at once, as if the window had resized.
class NullRenderBackend final : public RenderBackend {
 public:
  void draw_frame(const Scene*, Display& display) override {
    if (display.requested_width > 0 && display.requested_height > 0) {
      display.width = display.requested_width;
      display.height = display.requested_height;
    }
    display.requested_width = display.requested_height = 0;
  }
  bool request_screenshot(const std::string&, std::string& error) override {
    error = "screenshots need a window";
    return false;
  }
};

}  // namespace uptilt
