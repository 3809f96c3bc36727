#pragma once
// A CPU-side RGBA image that a program draws into pixel by pixel (the expo graph) and a screen
// shows. Pixel (0, 0) is the lower-left corner. Writes change only the CPU copy; apply() asks the
// render backend to upload the image before it is next drawn.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace uptilt {

class Image2D {
 public:
  Image2D();
  // width × height pixels (each at least 1) of `fill` (RGBA, 0 … 1).
  Image2D(int width, int height, Vec4 fill = Vec4{0});
  // A copy is a new image: it has its own identity for the backend's texture cache.
  Image2D(const Image2D& other);
  Image2D& operator=(const Image2D& other);

  int width() const { return width_; }
  int height() const { return height_; }
  // Resizes and fills every pixel, and marks the image for upload.
  void reset(int width, int height, Vec4 fill = Vec4{0});

  // Pixel colour (RGBA, 0 … 1, stored as 8 bits per channel). Outside the image: get returns
  // transparent black and set does nothing.
  Vec4 get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Vec4 rgba);
  // Every pixel of `source`; takes its size when the sizes differ.
  void copy_from(const Image2D& source);

  // Marks the current pixels for upload: the revision rises.
  void apply() { ++revision_; }
  uint32_t revision() const { return revision_; }
  // Stays the same for the image's whole life and is never reused by another image.
  uint64_t id() const { return id_; }
  // Rows bottom-up, 4 bytes (R, G, B, A) a pixel.
  const uint8_t* data() const { return pixels_.data(); }

 private:
  int width_ = 1;
  int height_ = 1;
  std::vector<uint8_t> pixels_;
  uint32_t revision_ = 1;
  uint64_t id_;
};

}  // namespace uptilt
