// The passes of one camera and the sun's shadow map.

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"

namespace uptilt::gl {

namespace {

constexpr GLint kShadowUnit = 1;
constexpr GLint kGrassDetailUnit = 4, kNoiseUnit = 5, kSkyCubeUnit = 6;
constexpr float kCoarseBelowPixels = 24;
constexpr float kTerrainCellPixels = 48;  // the largest a coarser terrain cell may look
constexpr float kGroundRadius = 150;      // metres: objects this large are drawn as grounds
constexpr int kSkyCubeSize = 256;  // texels a face: 0.35° each, ample for gradients and clouds

bool same(const Atmosphere& a, const Atmosphere& b) {
  return a.sun_dir == b.sun_dir && a.sun_color == b.sun_color && a.zenith == b.zenith &&
         a.horizon == b.horizon && a.haze_per_metre == b.haze_per_metre;
}

void uniform(GLint at, Vec3 v) {
  glUniform3f(at, v.x, v.y, v.z);
}

void uniform(GLint at, const Mat4& m) {
  glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]);
}

}  // namespace

bool Renderer::hidden(const DrawItem& item, const View& view) {
  const int32_t layer = view.camera->camera->hidden_layer;
  return layer >= 0 && item.layer == layer;
}

void Renderer::set_scene_uniforms(const Program& program, const View& view) {
  const Uniforms& u = program.u();
  uniform(u.view_proj, view.view_proj);
  uniform(u.camera_pos, view.position);
  uniform(u.sun_dir, atmosphere_.sun_dir);
  uniform(u.sun_color, atmosphere_.sun_color);
  uniform(u.sky_zenith, atmosphere_.zenith);
  uniform(u.sky_horizon, atmosphere_.horizon);
  uniform(u.ambient_sky, atmosphere_.ambient_sky);
  uniform(u.ambient_ground, atmosphere_.ambient_ground);
  // Orthographic views are overlays: no air between them and what they show.
  glUniform4f(u.fog, atmosphere_.haze_per_metre, view.far * 0.55f, view.far * 0.97f,
              view.orthographic ? 0.0f : 1.0f);
  glUniform1f(u.time, time_);
  glUniform1i(u.shadow_map, kShadowUnit);
  glUniform1i(u.grass_detail, kGrassDetailUnit);
  glUniform1i(u.noise_tex, kNoiseUnit);
  glUniform1i(u.sky_cube, kSkyCubeUnit);
  glUniform2f(u.shadow_texel, 1.0f / static_cast<float>(shadow_map_.size()), shadow_bias_);
  uniform(u.shadow_matrix, shadow_matrix_);
  glUniform1f(u.sea_level, scene_.has_sea ? scene_.sea_level : -1e9f);
  // One pixel without multisampling; with it, half of one is already drawn smoothly.
  const float pixels = targets_.samples() > 0 ? 0.5f : 1.0f;
  glUniform1f(u.min_width, view.orthographic || view.pixels_per_unit <= 0
                               ? 0.0f
                               : pixels / view.pixels_per_unit);
}

void Renderer::bind_scene_textures() {
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_map_.texture());
  glActiveTexture(GL_TEXTURE0 + kGrassDetailUnit);
  glBindTexture(GL_TEXTURE_2D, grass_detail_);
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, noise_);
  glActiveTexture(GL_TEXTURE0 + kSkyCubeUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, sky_cube_);
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::bake_sky() {
  if (sky_cube_ready_ && same(baked_atmosphere_, atmosphere_)) return;
  if (!sky_cube_) {
    glGenTextures(1, &sky_cube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky_cube_);
    for (int face = 0; face < 6; ++face)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGBA16F,
                   kSkyCubeSize, kSkyCubeSize, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
      glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glGenFramebuffers(1, &sky_fbo_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sky_fbo_);
  glViewport(0, 0, kSkyCubeSize, kSkyCubeSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, noise_);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(sky_bake_program_.id());
  View none;
  set_scene_uniforms(sky_bake_program_, none);
  sky_bake_program_.view_stamp = 0;  // its uniforms are the bake's, not a view's
  glBindVertexArray(empty_vao_);
  for (int face = 0; face < 6; ++face) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), sky_cube_,
                           0);
    glUniform1i(sky_bake_program_.u().face, face);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  baked_atmosphere_ = atmosphere_;
  sky_cube_ready_ = true;
}

void Renderer::draw_sky(const View& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // at depth 1: only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  Program& sky = quality_.baked_sky && sky_cube_ready_ ? sky_baked_program_ : sky_program_;
  use(sky, view);
  uniform(sky.u().inv_view_proj, view.sky_inv);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  glDepthMask(GL_TRUE);
}

int Renderer::mesh_detail(const DrawItem& item, const View& view) const {
  if (view.orthographic) return 0;
  // Round shapes under about 24 pixels across take the coarse mesh: its corners stay within a
  // pixel of the fine outline.
  const float across = 2 * item.radius * view.pixels_per_unit /
                       std::max(glm::length(item.centre - view.position), 1e-3f);
  if (across < quality_.tiny_mesh_pixels) return 3;
  if (across < kCoarseBelowPixels) return kCoarse;
  return across < quality_.medium_mesh_pixels ? 1 : 0;
}

GpuMesh& Renderer::primitive_mesh(Primitive primitive, int detail) {
  return primitives_[static_cast<size_t>(detail)][static_cast<size_t>(primitive)];
}

uint32_t Renderer::batch_key(const BatchKind& k) {
  return ((static_cast<uint32_t>(k.material) * kPrimitiveCount +
           static_cast<uint32_t>(k.primitive)) *
              kMeshDetails +
          static_cast<uint32_t>(k.detail)) *
             2 +
         (k.mirrored ? 1 : 0);
}

Renderer::BatchKind Renderer::batch_kind(uint32_t key) {
  return {static_cast<TextureId>(key / (kPrimitiveCount * kMeshDetails * 2)),
          static_cast<Primitive>(key / (kMeshDetails * 2) % kPrimitiveCount),
          static_cast<int>(key / 2 % kMeshDetails), key % 2 == 1};
}

void Renderer::gather_batches(const View& view) {
  batches_.fill({});
  batch_of_.clear();
  if (!quality_.instancing) {
    batch_of_.resize(order_.size(), kNoBatch);
    return;
  }
  for (uint32_t i : order_) {
    const DrawItem& item = scene_.items[i];
    uint32_t key = kNoBatch;
    // Planes are two-sided and flattened objects are left out: both are drawn one by one,
    // like the grounds, which go before the terrain.
    if (item.primitive != Primitive::plane && item.radius < kGroundRadius &&
        std::abs(glm::determinant(Mat3(item.model))) >= 1e-12f)
      key = batch_key({item.texture, item.primitive, mesh_detail(item, view), item.mirrored});
    batch_of_.push_back(key);
    if (key != kNoBatch) ++batches_[key].count;
  }
  uint32_t next = 0;
  for (Batch& b : batches_)
    if (b.count >= 2) {
      b.first = next;
      next += b.count;
    }
  instances_.resize(next);
  for (size_t k = 0; k < order_.size(); ++k) {
    const uint32_t key = batch_of_[k];
    if (key == kNoBatch || batches_[key].count < 2) {
      batch_of_[k] = kNoBatch;
      continue;
    }
    Batch& b = batches_[key];
    const DrawItem& item = scene_.items[order_[k]];
    instances_[b.first + b.filled++] = {item.model, item.color, item.scale, 0};
  }
  if (next == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

void Renderer::draw_batch(uint32_t key, int shadow_variant, const View& view) {
  Batch& b = batches_[key];
  if (++b.passed < b.count) return;
  const BatchKind kind = batch_kind(key);
  Program* program = instanced_program(kind.material, shadow_variant);
  if (!program) program = instanced_program(TextureId::none, 0);
  if (!program) return;
  use(*program, view);
  glFrontFace(kind.mirrored ? GL_CCW : GL_CW);
  GpuMesh& mesh = primitive_mesh(kind.primitive, kind.detail);
  mesh.bind_instances(instance_buffer_, b.first);
  mesh.draw_instances(b.count);
  ++stats_.draw_calls;
  stats_.triangles += static_cast<int64_t>(mesh.index_count() / 3) * b.count;
}

void Renderer::draw_item(const DrawItem& item, int shadow_variant, const View& view) {
  const Mat3 linear(item.model);
  if (std::abs(glm::determinant(linear)) < 1e-12f) return;  // flattened to nothing
  Program* program = mesh_program(item.texture, shadow_variant);
  if (!program) program = mesh_program(TextureId::none, 0);
  if (!program) return;
  use(*program, view);
  const Uniforms& u = program->u();
  const Mat3 normal = glm::transpose(glm::inverse(linear));
  uniform(u.model, item.model);
  glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, &normal[0][0]);
  glUniform4f(u.color, item.color.x, item.color.y, item.color.z, item.color.w);
  uniform(u.scale, item.scale);
  // Meshes wind counter-clockwise; the z flip of the view turns that clockwise on screen.
  glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  const bool two_sided = item.primitive == Primitive::plane;
  if (two_sided) glDisable(GL_CULL_FACE);
  const GpuMesh& mesh = primitive_mesh(item.primitive, mesh_detail(item, view));
  mesh.bind();
  mesh.draw();
  if (two_sided) glEnable(GL_CULL_FACE);
  ++stats_.draw_calls;
  stats_.triangles += mesh.index_count() / 3;
}

int Renderer::terrain_lod(const TerrainChunk& chunk, const View& view, float distance) const {
  if (quality_.terrain_lod_pixels <= 0 || view.pixels_per_unit <= 0) return 0;
  const float pixels_per_metre = view.pixels_per_unit / std::max(distance, 1.0f);
  for (int k = chunk.lod_count - 1; k > 0; --k) {
    const TerrainLod& lod = chunk.lod[static_cast<size_t>(k)];
    // Cells stay no larger on screen than the full mesh's are close by, so the colours
    // looked up per vertex do not visibly change as the level does.
    if (lod.error * pixels_per_metre <= quality_.terrain_lod_pixels &&
        lod.cell * pixels_per_metre <= kTerrainCellPixels)
      return k;
  }
  return 0;
}

void Renderer::draw_opaque(const View& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const int variant = shadow_variant(view);

  // Front to back, so the depth test rejects hidden pixels before they are shaded.
  gather_order(view, false);
  std::sort(order_.begin(), order_.end(),
            [this](uint32_t a, uint32_t b) { return keys_[a] < keys_[b]; });
  // Grounds first: a floor laid over a terrain hides it, and its pixels are then rejected
  // before they are shaded.
  for (uint32_t i : order_)
    if (scene_.items[i].radius >= kGroundRadius) draw_item(scene_.items[i], variant, view);

  Program* terrain = terrain_program(variant);
  if (!frame_terrains_.empty() && terrain) {
    use(*terrain, view);
    glFrontFace(GL_CW);  // in world coordinates already; the view's z flip turns it
    for (const TerrainMesh* t : frame_terrains_) {
      t->mesh.bind();
      // Nearest chunks first, so hills hide what lies behind them before it is shaded.
      chunk_order_.clear();
      for (uint32_t i = 0; i < t->chunks.size(); ++i) {
        const TerrainChunk& chunk = t->chunks[i];
        if (!view.frustum.box_visible(chunk.min, chunk.max)) continue;
        const Vec3 nearest = glm::clamp(view.position, chunk.min, chunk.max);
        chunk_order_.push_back({glm::dot(nearest - view.position, nearest - view.position), i});
      }
      std::sort(chunk_order_.begin(), chunk_order_.end());
      for (const auto& [distance2, i] : chunk_order_) {
        const TerrainChunk& chunk = t->chunks[i];
        const TerrainLod& lod =
            chunk.lod[static_cast<size_t>(terrain_lod(chunk, view, std::sqrt(distance2)))];
        t->mesh.draw(lod.first_index, lod.index_count);
        ++stats_.draw_calls;
        ++stats_.terrain_chunks;
        stats_.triangles += lod.index_count / 3;
      }
    }
    pipeline();
  }

  // A batch is drawn where its furthest object comes: whatever its objects lie on (a wall, a
  // floor) is drawn before them, so they win where the two meet at the same depth.
  gather_batches(view);
  for (size_t k = 0; k < order_.size(); ++k) {
    const DrawItem& item = scene_.items[order_[k]];
    if (item.radius >= kGroundRadius) continue;
    if (batch_of_[k] != kNoBatch)
      draw_batch(batch_of_[k], variant, view);
    else
      draw_item(item, variant, view);
  }
}

void Renderer::pipeline() {
  if (software_) glFlush();
}

void Renderer::gather_order(const View& view, bool transparent) {
  order_.clear();
  keys_.resize(scene_.items.size());
  for (uint32_t i = 0; i < scene_.items.size(); ++i) {
    const DrawItem& item = scene_.items[i];
    if (item.transparent != transparent || hidden(item, view) ||
        !view.frustum.sphere_visible(item.centre, item.radius))
      continue;
    const Vec3 d = item.centre - view.position;
    keys_[i] = glm::dot(d, d);
    const float reach = view.object_distance + item.radius;
    if (keys_[i] > reach * reach) continue;
    order_.push_back(i);
  }
}

void Renderer::draw_transparent(const View& view) {
  gather_order(view, true);
  if (order_.empty()) return;
  std::sort(order_.begin(), order_.end(),
            [this](uint32_t a, uint32_t b) { return keys_[a] > keys_[b]; });
  glEnable(GL_BLEND);
  // Colour blends by alpha; the frame's own alpha stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const int variant = shadow_variant(view);
  for (uint32_t i : order_) draw_item(scene_.items[i], variant, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::draw_halos(const View& view) {
  if (view.orthographic) return;
  bool started = false;
  for (const DrawItem& item : scene_.items) {
    if (item.texture != TextureId::glow || item.color.w < 0.5f || hidden(item, view)) continue;
    const Vec3 to = item.centre - view.position;
    const float dist = glm::length(to);
    if (dist > view.object_distance + item.radius || dist < 1e-3f) continue;
    // The halo widens with distance, so a light stays a few pixels wide far off.
    const float radius = 0.04f + 0.005f * dist;
    if (!view.frustum.sphere_visible(item.centre, item.radius + radius)) continue;
    Vec3 half[3] = {Vec3(item.model[0]) * 0.5f, Vec3(item.model[1]) * 0.5f,
                    Vec3(item.model[2]) * 0.5f};
    std::sort(half, half + 3, [](Vec3 a, Vec3 b) { return glm::length(a) > glm::length(b); });
    const float core = glm::length(half[0]);
    const Vec3 along = core > 1e-5f ? half[0] / core : Vec3{1, 0, 0};
    Vec3 across = glm::cross(along, to / dist);
    if (glm::length(across) < 1e-3f) across = glm::cross(along, Vec3{0, 1, 0});
    if (glm::length(across) < 1e-3f) across = Vec3{1, 0, 0};
    const float width = radius + glm::length(half[1]);
    if (!started) {
      started = true;
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      use(halo_program_, view);
      glBindVertexArray(empty_vao_);
    }
    const Uniforms& u = halo_program_.u();
    uniform(u.centre, item.centre);
    uniform(u.axis, along * (core + width));
    uniform(u.side, glm::normalize(across) * width);
    glUniform1f(u.core, core / (core + width));
    glUniform4f(u.color, item.color.x, item.color.y, item.color.z, 0.6f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.draw_calls;
  }
  if (!started) return;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::render_shadow_map(const View& focus) {
  shadows_on_ = false;
  if (quality_.shadow_map_size <= 0 || !scene_.has_light || atmosphere_.sun_dir.y < 0.05f ||
      glm::length(atmosphere_.sun_color) < 0.02f)
    return;
  if (!shadow_map_.ensure(quality_.shadow_map_size)) return;
  const int size = shadow_map_.size();
  const float radius = quality_.shadow_radius;

  // The shadowed square sits a little ahead of the camera, where the eye looks.
  const Vec3 forward = focus.camera->rotation * Vec3{0, 0, 1};
  Vec3 flat{forward.x, 0, forward.z};
  flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : Vec3{0};
  const Vec3 centre = focus.position + flat * (radius * 0.45f);

  const Vec3 up = std::abs(atmosphere_.sun_dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  const Mat4 light_view = glm::lookAt(Vec3{0}, -atmosphere_.sun_dir, up);
  Vec3 c = Vec3(light_view * Vec4(centre, 1));
  // Whole texels of movement only, so shadow edges do not crawl as the camera moves.
  const float texel = 2 * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float depth = radius + 250;  // metres either side: tall casters towards the sun
  const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - depth,
                               -c.z + depth);
  const Mat4 light_view_proj = proj * light_view;
  const Mat4 to_texture = glm::translate(Mat4(1), Vec3{0.5f}) * glm::scale(Mat4(1), Vec3{0.5f});
  shadow_matrix_ = to_texture * light_view_proj;
  shadow_bias_ = (0.04f + texel) / (2 * depth);

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_map_.fbo());
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_program_.id());
  uniform(shadow_program_.u().view_proj, light_view_proj);
  const Frustum light_frustum(light_view_proj);
  // Meshes cast; the terrain's own relief is lit by its slope, which costs nothing.
  for (const DrawItem& item : scene_.items) {
    if (item.transparent || !light_frustum.sphere_visible(item.centre, item.radius)) continue;
    uniform(shadow_program_.u().model, item.model);
    // A shadow texel is centimetres wide: the coarse shapes cast the same shadows.
    const GpuMesh& mesh = primitive_mesh(item.primitive, kCoarse);
    mesh.bind();
    mesh.draw();
    ++stats_.draw_calls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadows_on_ = true;
}

}  // namespace uptilt::gl
