// Motion blur, the terrain mesh cache and the textures of 2D images.

#include <cstring>

#include "platform/physics/terrain.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/image2d.h"

namespace uptilt::gl {

namespace {

constexpr GLint kColorUnit = 2, kDepthUnit = 3;

// A cheap fingerprint of a terrain's heights: a scene loaded anew may put another terrain at
// the address of the old one with the same revision count.
uint64_t terrain_checksum(const Terrain& t) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<uint32_t>(t.resolution));
  for (float f : {t.size.x, t.size.y, t.size.z}) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
  }
  const size_t n = t.heights.size();
  for (size_t k = 0; k < 64 && n > 0; ++k) {
    uint32_t bits;
    std::memcpy(&bits, &t.heights[(k * 2654435761u) % n], sizeof bits);
    mix(bits);
  }
  return h;
}

}  // namespace

void Renderer::apply_motion_blur(const View& view, CameraHistory& history) {
  const int x = view.x, y = view.y, w = view.width, h = view.height;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.scene_fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.post_fbo());
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.scene_fbo());
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);

  const Uniforms& u = blur_program_.u();
  glUseProgram(blur_program_.id());
  glActiveTexture(GL_TEXTURE0 + kColorUnit);
  glBindTexture(GL_TEXTURE_2D, targets_.post_color());
  glActiveTexture(GL_TEXTURE0 + kDepthUnit);
  glBindTexture(GL_TEXTURE_2D, targets_.post_depth());
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(u.color_tex, kColorUnit);
  glUniform1i(u.depth_tex, kDepthUnit);
  glUniform4f(u.viewport, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
              static_cast<float>(h));
  glUniform2f(u.target_size, static_cast<float>(targets_.width()),
              static_cast<float>(targets_.height()));
  const Mat4 inverse = glm::inverse(view.view_proj);
  glUniformMatrix4fv(u.inv_view_proj, 1, GL_FALSE, &inverse[0][0]);
  glUniformMatrix4fv(u.prev_view_proj, 1, GL_FALSE, &history.view_proj[0][0]);
  glUniform1i(u.samples, quality_.blur_samples);
  glUniform1f(u.max_blur, 0.04f * static_cast<float>(w));  // a whip-pan smears, not erases
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glDepthMask(GL_TRUE);
}

const Renderer::TerrainMesh* Renderer::terrain_mesh(const TerrainItem& item) {
  const Terrain& t = *item.terrain;
  const int stride = quality_.terrain_stride;
  const int lods = quality_.terrain_lod_pixels > 0 ? kTerrainLods : 1;
  const uint64_t checksum = terrain_checksum(t);
  // Hills on the horizon of dry land; out at sea the horizon stays open water.
  const float hills = scene_.has_sea ? 0.0f : 90.0f;
  TerrainMesh* slot = nullptr;
  for (const auto& m : terrain_meshes_)
    if (m->terrain == &t && m->stride == stride && m->lods == lods) slot = m.get();
  if (slot && slot->revision == t.revision() && slot->checksum == checksum &&
      slot->corner == item.corner && slot->hills == hills) {
    slot->last_used = frame_;
    return slot;
  }
  if (!slot) {
    // Meshes of terrains no longer drawn make room first.
    for (size_t i = 0; i < terrain_meshes_.size();)
      if (terrain_meshes_[i]->last_used < frame_ - 1)
        terrain_meshes_.erase(terrain_meshes_.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    slot = terrain_meshes_.emplace_back(std::make_unique<TerrainMesh>()).get();
  }
  TerrainMeshData data = build_terrain_mesh(t, item.corner, stride, 32, 3000, hills, lods);
  slot->terrain = &t;
  slot->revision = t.revision();
  slot->checksum = checksum;
  slot->stride = stride;
  slot->lods = lods;
  slot->hills = hills;
  slot->corner = item.corner;
  slot->mesh.upload(data.mesh);
  slot->chunks = std::move(data.chunks);
  slot->last_used = frame_;
  return slot;
}

unsigned Renderer::texture_for(const Image2D& image) {
  ImageTexture* entry = nullptr;
  for (ImageTexture& t : images_)
    if (t.image == image.id()) entry = &t;
  if (!entry) {
    entry = &images_.emplace_back();
    entry->image = image.id();
    glGenTextures(1, &entry->texture);
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  entry->last_used = frame_;
  if (entry->revision != image.revision() || entry->width != image.width() ||
      entry->height != image.height()) {
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (entry->width == image.width() && entry->height == image.height())
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA,
                      GL_UNSIGNED_BYTE, image.data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.data());
    entry->revision = image.revision();
    entry->width = image.width();
    entry->height = image.height();
  }
  return entry->texture;
}

}  // namespace uptilt::gl
