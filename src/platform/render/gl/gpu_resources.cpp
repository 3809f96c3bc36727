#include "platform/render/gl/gpu_resources.h"

#include <cstddef>
#include <utility>

namespace uptilt::gl {

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)),
      instanced_vao_(std::exchange(other.instanced_vao_, 0)),
      index_count_(std::exchange(other.index_count_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  if (this != &other) {
    release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    instanced_vao_ = std::exchange(other.instanced_vao_, 0);
    index_count_ = std::exchange(other.index_count_, 0);
  }
  return *this;
}

void GpuMesh::upload(const MeshData& mesh) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  point_vertex_attributes();
  glBindVertexArray(0);
  index_count_ = static_cast<uint32_t>(mesh.indices.size());
}

void GpuMesh::point_vertex_attributes() const {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
}

void GpuMesh::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (instanced_vao_) glDeleteVertexArrays(1, &instanced_vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = instanced_vao_ = 0;
  index_count_ = 0;
}

void GpuMesh::draw(uint32_t first, uint32_t count) const {
  if (count == 0) count = index_count_ - first;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

void GpuMesh::bind_instances(GLuint buffer, uint32_t first) {
  if (!instanced_vao_) {
    glGenVertexArrays(1, &instanced_vao_);
    glBindVertexArray(instanced_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    point_vertex_attributes();
    for (GLuint a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(instanced_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // The GL 3.3 core has no base instance: the attributes point at the first record instead.
  const size_t at = static_cast<size_t>(first) * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(
        2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<const void*>(at + offsetof(Instance, model) + column * sizeof(Vec4)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(at + offsetof(Instance, color)));
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(at + offsetof(Instance, scale)));
}

void GpuMesh::draw_instances(uint32_t count) const {
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(index_count_), GL_UNSIGNED_INT,
                          nullptr, static_cast<GLsizei>(count));
}

namespace {

bool complete(GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint make_texture(GLint internal, GLenum format, GLenum type, int w, int h, GLint filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

bool RenderTargets::ensure(int width, int height, int samples) {
  if (width == width_ && height == height_ && samples == samples_) return true;
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  bool ok = true;

  glGenFramebuffers(1, &frame_fbo_);
  frame_color_ = make_texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame_color_, 0);
  glGenRenderbuffers(1, &frame_depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, frame_depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame_depth_);
  ok = ok && complete(frame_fbo_);

  if (samples > 0) {
    glGenFramebuffers(1, &ms_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo_);
    glGenRenderbuffers(1, &ms_color_);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color_);
    glGenRenderbuffers(1, &ms_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth_);
    ok = ok && complete(ms_fbo_);
  }

  glGenFramebuffers(1, &post_fbo_);
  post_color_ = make_texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, GL_LINEAR);
  post_depth_ = make_texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width,
                             height, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, post_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, post_color_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, post_depth_, 0);
  ok = ok && complete(post_fbo_);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) samples_ = -1;  // try again next frame rather than draw into a broken target
  return ok;
}

void RenderTargets::release() {
  const GLuint fbos[] = {ms_fbo_, frame_fbo_, post_fbo_};
  for (GLuint f : fbos)
    if (f) glDeleteFramebuffers(1, &f);
  const GLuint rbs[] = {ms_color_, ms_depth_, frame_depth_};
  for (GLuint r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  const GLuint texs[] = {frame_color_, post_color_, post_depth_};
  for (GLuint t : texs)
    if (t) glDeleteTextures(1, &t);
  ms_fbo_ = ms_color_ = ms_depth_ = frame_fbo_ = frame_color_ = frame_depth_ = 0;
  post_fbo_ = post_color_ = post_depth_ = 0;
  width_ = height_ = 0;
  samples_ = -1;
}

bool ShadowMap::ensure(int size) {
  const int want = size > 0 ? size : 1;
  if (want == size_) return true;
  release();
  size_ = want;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, want, want, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return ok;
}

void ShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = -1;
}

}  // namespace uptilt::gl
