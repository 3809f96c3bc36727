#include "platform/render/gl/gl_render_backend.h"

#include "platform/render/gl/renderer.h"

namespace uptilt {

GlRenderBackend::GlRenderBackend() : renderer_(std::make_unique<gl::Renderer>()) {}

GlRenderBackend::~GlRenderBackend() = default;

const std::string& GlRenderBackend::init_error() const {
  return renderer_->init_error();
}

void GlRenderBackend::draw_frame(const Scene* scene, Display& display) {
  renderer_->draw_frame(scene, display);
}

void GlRenderBackend::finish_frame() {
  renderer_->finish_frame();
}

bool GlRenderBackend::request_screenshot(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file name for the screenshot";
    return false;
  }
  renderer_->request_screenshot(path);
  return true;
}

bool GlRenderBackend::screenshot_pending() const {
  return renderer_->screenshot_pending();
}

void GlRenderBackend::set_window_size(int width, int height) {
  renderer_->set_window_size(width, height);
}

unsigned GlRenderBackend::texture_for(const Image2D& image) {
  return renderer_->texture_for(image);
}

bool GlRenderBackend::read_frame(std::vector<uint8_t>& rgba, int& width, int& height) {
  return renderer_->read_frame(rgba, width, height);
}

const gl::FrameStats& GlRenderBackend::stats() const {
  return renderer_->stats();
}

const std::string& GlRenderBackend::last_error() const {
  return renderer_->last_error();
}

}  // namespace uptilt
