#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl/detail_textures.h"
#include "platform/render/gl/shaders.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace uptilt::gl {

namespace {

constexpr int kGrassDetailSize = 1024;  // 8 mm a texel
constexpr int kNoiseSize = 512;

GLuint make_detail_texture(const std::vector<uint8_t>& rgba, int size) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

Renderer::Renderer() {
  if (!build_programs()) return;
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  max_samples_ = samples;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  software_ = renderer && is_software_renderer(renderer);
  constexpr int kSegmentsOfDetail[kMeshDetails] = {kSegments, kMediumSegments, kCoarseSegments,
                                                   kTinySegments};
  for (int detail = 0; detail < kMeshDetails; ++detail)
    for (size_t i = 0; i < kPrimitiveCount; ++i)
      primitives_[static_cast<size_t>(detail)][i].upload(
          build_primitive(static_cast<Primitive>(i), kSegmentsOfDetail[detail]));
  glGenVertexArrays(1, &empty_vao_);
  glGenBuffers(1, &instance_buffer_);
  grass_detail_ = make_detail_texture(make_grass_detail(kGrassDetailSize), kGrassDetailSize);
  noise_ = make_detail_texture(make_fractal_noise(kNoiseSize), kNoiseSize);
  shadow_map_.ensure(0);
  terrain_meshes_.reserve(8);
  frame_terrains_.reserve(8);
  order_.reserve(1024);
  keys_.reserve(1024);
  chunk_order_.reserve(256);
  batch_of_.reserve(1024);
  instances_.reserve(1024);
  images_.reserve(16);
}

Renderer::~Renderer() {
  for (ImageTexture& t : images_) glDeleteTextures(1, &t.texture);
  for (GLuint t : {grass_detail_, noise_, sky_cube_})
    if (t) glDeleteTextures(1, &t);
  if (sky_fbo_) glDeleteFramebuffers(1, &sky_fbo_);
  if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
  if (instance_buffer_) glDeleteBuffers(1, &instance_buffer_);
}

bool Renderer::build_programs() {
  using namespace shaders;
  std::string error;
  // The common variants now, so a broken shader shows at once.
  const bool ok =
      mesh_program(TextureId::none, 0) && instanced_program(TextureId::none, 0) &&
      terrain_program(0) &&
      sky_program_.build("sky", {kSkyVertex}, {kNoise, kLibrary, kSkyFragment}, error) &&
      sky_baked_program_.build("sky", {kSkyVertex}, {kNoise, kLibrary, kSkyFragment}, error, 0, 0,
                               true) &&
      sky_bake_program_.build("sky bake", {kSkyVertex}, {kNoise, kLibrary, kSkyFragment}, error,
                              1) &&
      shadow_program_.build("shadow", {kShadowVertex}, {kShadowFragment}, error) &&
      blur_program_.build("blur", {kSkyVertex}, {kBlurFragment}, error) &&
      halo_program_.build("halo", {kHaloVertex}, {kNoise, kLibrary, kHaloFragment}, error);
  if (!ok && init_error_.empty()) init_error_ = error.empty() ? last_error_ : error;
  return ok;
}

namespace {
constexpr int kTapsOfVariant[] = {0, 1, 4, 9, 0};
}  // namespace

Program* Renderer::mesh_program(TextureId material, int shadow_variant) {
  return built_mesh_program(mesh_programs_[static_cast<size_t>(
                                static_cast<int>(material) * kShadowVariants + shadow_variant)],
                            material, shadow_variant, false);
}

Program* Renderer::instanced_program(TextureId material, int shadow_variant) {
  return built_mesh_program(instanced_programs_[static_cast<size_t>(
                                static_cast<int>(material) * kShadowVariants + shadow_variant)],
                            material, shadow_variant, true);
}

Program* Renderer::built_mesh_program(std::unique_ptr<Program>& slot, TextureId material,
                                      int shadow_variant, bool instanced) {
  if (!slot) {
    slot = std::make_unique<Program>();
    std::string error;
    if (!slot->build(instanced ? "instanced mesh" : "mesh", {shaders::kSceneVertex},
                     {shaders::kNoise, shaders::kLibrary, shaders::kMeshFragment}, error,
                     static_cast<int>(material), kTapsOfVariant[shadow_variant],
                     shadow_variant == kBakedSkyVariant, instanced)) {
      last_error_ = error;
      if (log_) log_->error(error);
    }
  }
  return slot->id() ? slot.get() : nullptr;
}

Program* Renderer::terrain_program(int shadow_variant) {
  auto& slot = terrain_programs_[static_cast<size_t>(shadow_variant)];
  if (!slot) {
    slot = std::make_unique<Program>();
    std::string error;
    if (!slot->build("terrain", {shaders::kNoise, shaders::kLibrary, shaders::kTerrainVertex},
                     {shaders::kNoise, shaders::kLibrary, shaders::kTerrainFragment}, error, 0,
                     kTapsOfVariant[shadow_variant], shadow_variant == kBakedSkyVariant)) {
      last_error_ = error;
      if (log_) log_->error(error);
    }
  }
  return slot->id() ? slot.get() : nullptr;
}

int Renderer::shadow_variant(const View& view) const {
  if (!shadows_on_ || view.orthographic)
    return quality_.baked_sky && sky_cube_ready_ ? kBakedSkyVariant : 0;
  const int taps = quality_.shadow_taps;
  return taps >= 9 ? 3 : taps >= 4 ? 2 : taps >= 1 ? 1 : 0;
}

void Renderer::use(Program& program, const View& view) {
  glUseProgram(program.id());
  if (program.view_stamp == view_stamp_) return;
  program.view_stamp = view_stamp_;
  set_scene_uniforms(program, view);
}

void Renderer::set_window_size(int width, int height) {
  window_width_ = std::max(width, 0);
  window_height_ = std::max(height, 0);
}

void Renderer::draw_frame(const Scene* scene, Display& display) {
  if (display.requested_width > 0 && display.requested_height > 0) {
    display.width = display.requested_width;
    display.height = display.requested_height;
  }
  display.requested_width = display.requested_height = 0;
  const int width = std::max(display.width, 1), height = std::max(display.height, 1);
  quality_ = quality_settings(display.quality, software_);
  const int samples = max_samples_ >= 2 ? std::min(quality_.msaa_samples, max_samples_) : 0;
  if (!targets_.ensure(width, height, samples) && !targets_.ensure(width, height, 0)) {
    last_error_ = "the frame buffer could not be created";
    return;
  }

  ++frame_;
  stats_ = {};
  if (scene != last_scene_) {
    history_.fill({});
    last_scene_ = scene;
  }
  if (scene) {
    log_ = &scene->engine().log();
    time_ = scene->engine().time().time();
  }
  scene_.gather(init_error_.empty() ? scene : nullptr);
  atmosphere_ = atmosphere_from_light(scene_.has_light, scene_.light_forward, scene_.light_color,
                                      scene_.light_intensity);
  if (quality_.baked_sky) bake_sky();

  glBindFramebuffer(GL_FRAMEBUFFER, targets_.scene_fbo());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  frame_terrains_.clear();
  for (const TerrainItem& t : scene_.terrains)
    if (const TerrainMesh* mesh = terrain_mesh(t)) frame_terrains_.push_back(mesh);

  // The sun's shadows follow the first perspective camera; the others are its stereo twins or
  // overlays.
  shadows_on_ = false;
  for (const CameraItem& camera : scene_.cameras) {
    View view;
    if (camera.camera->orthographic || !setup_view(camera, view)) continue;
    render_shadow_map(view);
    break;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.scene_fbo());
  bind_scene_textures();
  for (const CameraItem& camera : scene_.cameras) {
    View view;
    if (!setup_view(camera, view)) continue;
    draw_camera(view);
    ++stats_.cameras;
  }

  pipeline();  // the scene is shaded while the UI is laid out
  if (targets_.samples() > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.scene_fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.frame_fbo());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Left for the UI: the frame target bound, its full viewport, neutral state.
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.frame_fbo());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
}

bool Renderer::setup_view(const CameraItem& item, View& view) const {
  const Camera& c = *item.camera;
  const int w = targets_.width(), h = targets_.height();
  // Rectangles reaching beyond the screen are cut at its edges.
  const float x0 = std::clamp(c.rect.x, 0.0f, 1.0f), y0 = std::clamp(c.rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(c.rect.x + c.rect.z, 0.0f, 1.0f);
  const float y1 = std::clamp(c.rect.y + c.rect.w, 0.0f, 1.0f);
  view.x = static_cast<int>(std::lround(x0 * w));
  view.y = static_cast<int>(std::lround(y0 * h));
  view.width = static_cast<int>(std::lround(x1 * w)) - view.x;
  view.height = static_cast<int>(std::lround(y1 * h)) - view.y;
  if (view.width <= 0 || view.height <= 0) return false;

  const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
  view.camera = &item;
  view.position = item.position;
  view.orthographic = c.orthographic;
  if (c.orthographic) {
    const float s = std::max(c.orthographic_size, 1e-4f);
    view.far = c.far > c.near + 1e-3f ? c.far : c.near + 1e-3f;
    view.proj = glm::ortho(-s * aspect, s * aspect, -s, s, c.near, view.far);
    view.object_distance = 1e30f;  // an overlay shows all it holds
  } else {
    const float near = std::max(c.near, 0.01f);
    view.far = std::max(c.far, near + 0.1f);
    const float fov = glm::radians(std::clamp(c.fov, 1.0f, 179.0f));
    view.proj = glm::perspective(fov, aspect, near, view.far);
    view.pixels_per_unit = 0.5f * static_cast<float>(view.height) * view.proj[1][1];
    view.object_distance = std::min(view.far, quality_.draw_distance);
  }
  // The world is left-handed with z forward; GL looks down −z. The one flip of z is here.
  const Mat4 camera_to_world =
      glm::translate(Mat4(1), item.position) * glm::mat4_cast(item.rotation);
  view.view = glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(camera_to_world);
  view.view_proj = view.proj * view.view;
  view.sky_inv = glm::inverse(view.proj * Mat4(Mat3(view.view)));
  view.frustum = Frustum(view.view_proj);
  return true;
}

void Renderer::draw_camera(const View& view) {
  const Camera& c = *view.camera->camera;
  ++view_stamp_;
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (c.clear) {
    case CameraClear::sky:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::color:
      glClearColor(c.clear_color.x, c.clear_color.y, c.clear_color.z, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::nothing:
      break;
  }
  draw_opaque(view);
  pipeline();
  // The sky fills what the opaque pass left at the far plane: no pixel is shaded twice.
  if (c.clear == CameraClear::sky) draw_sky(view);
  draw_transparent(view);
  draw_halos(view);

  CameraHistory& history = history_for(&c);
  // A camera that jumped (a reset, a switch back on) starts its blur afresh.
  const bool continuous =
      history.frame == frame_ - 1 && glm::length(history.position - view.position) < 25.0f;
  if (c.motion_blur && continuous) apply_motion_blur(view, history);
  history.view_proj = view.view_proj;
  history.position = view.position;
  history.frame = frame_;
  glDisable(GL_SCISSOR_TEST);
}

Renderer::CameraHistory& Renderer::history_for(const Camera* camera) {
  CameraHistory* oldest = &history_[0];
  for (CameraHistory& h : history_) {
    if (h.camera == camera) return h;
    if (h.frame < oldest->frame) oldest = &h;
  }
  *oldest = {};
  oldest->camera = camera;
  return *oldest;
}

void Renderer::finish_frame() {
  const int w = targets_.width(), h = targets_.height();
  if (w <= 0 || h <= 0) return;
  if (!screenshot_path_.empty()) write_screenshot();
  // The frame fills the window; a lowered resolution is stretched up to it.
  const int ww = window_width_ > 0 ? window_width_ : w;
  const int wh = window_height_ > 0 ? window_height_ : h;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.frame_fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, w, h, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                    ww == w && wh == h ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Textures of images nobody has drawn for a minute or so go.
  for (size_t i = 0; i < images_.size();)
    if (images_[i].last_used < frame_ - 3600) {
      glDeleteTextures(1, &images_[i].texture);
      images_.erase(images_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
}

bool Renderer::read_frame(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = targets_.width();
  height = targets_.height();
  if (width <= 0 || height <= 0) return false;
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  readback_.resize(rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.frame_fbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
  // GL rows run bottom-up; images top-down.
  for (int y = 0; y < height; ++y)
    std::copy_n(readback_.data() + static_cast<size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<size_t>(y) * row);
  return true;
}

void Renderer::write_screenshot() {
  const std::string path = std::move(screenshot_path_);
  screenshot_path_.clear();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!read_frame(rgba, w, h)) return;
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    last_error_ = "the screenshot could not be written to " + path;
    if (log_) log_->warning(last_error_);
  }
}

}  // namespace uptilt::gl
