#pragma once
// GPU-side objects: meshes in vertex and index buffers, and the frame's render targets.

#include <epoxy/gl.h>

#include "platform/render/gl/mesh_data.h"

namespace uptilt::gl {

// One object of an instanced draw, as the INSTANCED mesh programs read it (locations 2 … 7).
struct Instance {
  Mat4 model{1};
  Vec4 color{1};
  Vec3 scale{1};
  float unused = 0;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  ~GpuMesh() { release(); }

  // Replaces the buffers' contents with `mesh` (position at location 0, normal at 1).
  void upload(const MeshData& mesh);
  void release();
  // Binds the vertex array; then draw with draw().
  void bind() const { glBindVertexArray(vao_); }
  // `count` indices from `first` (every index when count is 0).
  void draw(uint32_t first = 0, uint32_t count = 0) const;
  // Binds a vertex array that also reads Instance records from `buffer`, the first of them
  // at `first`; then draw `count` of them with draw_instances().
  void bind_instances(GLuint buffer, uint32_t first);
  void draw_instances(uint32_t count) const;
  uint32_t index_count() const { return index_count_; }

 private:
  // The bound vertex array reads positions and normals from the bound vertex buffer.
  void point_vertex_attributes() const;

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint instanced_vao_ = 0;
  uint32_t index_count_ = 0;
};

// Where a frame is drawn. The cameras draw into `scene`, multisampled when asked for; it is
// resolved into `frame` (a colour texture the size of the display), which the UI draws onto and
// which is finally scaled to the window. `post` holds a copy of one camera's colour and depth
// for the motion-blur pass to read. Without multisampling, scene and frame are the same.
class RenderTargets {
 public:
  RenderTargets() = default;
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;
  ~RenderTargets() { release(); }

  // (Re)creates the targets when the size or sample count changed. False when the driver
  // rejects the framebuffer.
  bool ensure(int width, int height, int samples);
  void release();

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  GLuint scene_fbo() const { return samples_ > 0 ? ms_fbo_ : frame_fbo_; }
  GLuint frame_fbo() const { return frame_fbo_; }
  GLuint post_fbo() const { return post_fbo_; }
  GLuint post_color() const { return post_color_; }
  GLuint post_depth() const { return post_depth_; }

 private:
  int width_ = 0, height_ = 0, samples_ = -1;
  GLuint ms_fbo_ = 0, ms_color_ = 0, ms_depth_ = 0;
  GLuint frame_fbo_ = 0, frame_color_ = 0, frame_depth_ = 0;
  GLuint post_fbo_ = 0, post_color_ = 0, post_depth_ = 0;
};

// The sun's depth map: a depth texture with comparison on, for sampler2DShadow.
class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap() { release(); }

  // A size of 0 keeps a 1 × 1 map that is never drawn, so the sampler always has a texture.
  bool ensure(int size);
  void release();
  int size() const { return size_; }
  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return texture_; }

 private:
  int size_ = -1;
  GLuint fbo_ = 0, texture_ = 0;
};

}  // namespace uptilt::gl
