#include "platform/render/image2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace uptilt {

namespace {

uint64_t next_image_id() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

uint8_t to_byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image2D::Image2D() : pixels_(4, 0), id_(next_image_id()) {}

Image2D::Image2D(int width, int height, Vec4 fill) : id_(next_image_id()) {
  reset(width, height, fill);
}

Image2D::Image2D(const Image2D& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      revision_(1),
      id_(next_image_id()) {}

Image2D& Image2D::operator=(const Image2D& other) {
  if (this != &other) copy_from(other);
  return *this;
}

void Image2D::reset(int width, int height, Vec4 fill) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  const uint8_t rgba[4] = {to_byte(fill.x), to_byte(fill.y), to_byte(fill.z), to_byte(fill.w)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i & 3];
  ++revision_;
}

Vec4 Image2D::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4{0};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Vec4{p[0], p[1], p[2], p[3]} * (1.0f / 255.0f);
}

void Image2D::set_pixel(int x, int y, Vec4 rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = to_byte(rgba.x);
  p[1] = to_byte(rgba.y);
  p[2] = to_byte(rgba.z);
  p[3] = to_byte(rgba.w);
}

void Image2D::copy_from(const Image2D& source) {
  width_ = source.width_;
  height_ = source.height_;
  pixels_ = source.pixels_;
}

}  // namespace uptilt
