#pragma once
// The OpenGL 3.3 core render backend (functions loaded through libepoxy).
//
// Construct, use and destroy it with a current GL 3.3 (or later) core context. Each frame of
// the window loop:
//   1. draw_frame(scene, display): every enabled camera of the active objects, in rising depth,
//      into the frame target; it applies a requested resolution first. The frame target stays
//      bound, display.width × display.height pixels, for the UI.
//   2. the UI draws into the bound target (ImGui at display.width × display.height).
//   3. finish_frame(): a requested screenshot is read back (UI included), then the frame is
//      stretched over the window's drawable (set_window_size) and the default framebuffer is
//      left bound.
//   4. the window loop swaps the buffers.
// Drawing a frame allocates no memory once a scene has been seen (screenshot frames aside).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_backend.h"

namespace uptilt {

class Image2D;

namespace gl {
class Renderer;
struct FrameStats;
}  // namespace gl

class GlRenderBackend final : public RenderBackend {
 public:
  GlRenderBackend();
  ~GlRenderBackend() override;

  // Empty when the shaders built; otherwise why not, and every frame just clears to black.
  const std::string& init_error() const;

  void draw_frame(const Scene* scene, Display& display) override;
  void finish_frame() override;
  // The PNG is written by the next finish_frame(), at display.width × display.height.
  bool request_screenshot(const std::string& path, std::string& error) override;
  bool screenshot_pending() const;

  // The window's drawable size in pixels; call it at start and whenever the window resizes.
  // Until then the window is taken to be the size of the display.
  void set_window_size(int width, int height);

  // The GL texture (GL_TEXTURE_2D, RGBA8) showing `image`, uploaded again whenever its
  // revision changed. Valid until the image has not been asked for during about 3600 frames.
  unsigned texture_for(const Image2D& image);

  // The last frame's pixels as drawn so far (RGBA, rows top-down), display-sized.
  bool read_frame(std::vector<uint8_t>& rgba, int& width, int& height);
  // Counts of the last draw_frame: cameras, draw calls, terrain chunks, triangles.
  const gl::FrameStats& stats() const;
  // The last failure of a frame or a screenshot write; empty when none.
  const std::string& last_error() const;

 private:
  std::unique_ptr<gl::Renderer> renderer_;
};

}  // namespace uptilt
