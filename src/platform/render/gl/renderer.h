#pragma once
// The OpenGL renderer behind GlRenderBackend. Index of its files:
//   renderer.cpp         frame set-up, the cameras, the window blit, screenshots
//   renderer_draw.cpp    the passes of one camera: sky, opaque, transparent, halos; the sun's
//                        shadow map
//   renderer_post.cpp    motion blur, terrain meshes, 2D image textures

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/display.h"
#include "platform/render/gl/atmosphere.h"
#include "platform/render/gl/frustum.h"
#include "platform/render/gl/gpu_resources.h"
#include "platform/render/gl/program.h"
#include "platform/render/gl/quality.h"
#include "platform/render/gl/scene_view.h"

namespace uptilt {
class Image2D;
class Log;
class Scene;
}  // namespace uptilt

namespace uptilt::gl {

// Counts of the last drawn frame.
struct FrameStats {
  int cameras = 0;
  int draw_calls = 0;
  int terrain_chunks = 0;
  int64_t triangles = 0;
};

class Renderer {
 public:
  Renderer();  // needs a current GL 3.3 core context
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  const std::string& init_error() const { return init_error_; }

  void draw_frame(const Scene* scene, Display& display);
  void finish_frame();
  void request_screenshot(const std::string& path) { screenshot_path_ = path; }
  bool screenshot_pending() const { return !screenshot_path_.empty(); }
  void set_window_size(int width, int height);
  unsigned texture_for(const Image2D& image);
  bool read_frame(std::vector<uint8_t>& rgba, int& width, int& height);

  const FrameStats& stats() const { return stats_; }
  const QualitySettings& quality() const { return quality_; }
  int max_samples() const { return max_samples_; }
  // Whether the driver draws on the CPU (the presets then leave out what costs most there).
  bool software() const { return software_; }
  const std::string& last_error() const { return last_error_; }

 private:
  // One camera's matrices and settings for the passes.
  struct View {
    const CameraItem* camera = nullptr;
    Mat4 view{1}, proj{1}, view_proj{1}, sky_inv{1};
    Frustum frustum;
    Vec3 position{0};
    float far = 1000;              // of the projection, metres: the terrain reaches it
    float object_distance = 1000;  // meshes further away are left out (the quality's distance)
    bool orthographic = false;
    int x = 0, y = 0, width = 1, height = 1;  // viewport, pixels
    float pixels_per_unit = 0;  // on screen, of a length 1 m away across the view (perspective)
  };
  struct TerrainMesh {
    const Terrain* terrain = nullptr;
    uint32_t revision = 0;
    uint64_t checksum = 0;
    int stride = 0;
    int lods = 1;
    float hills = 0;
    Vec3 corner{0};
    GpuMesh mesh;
    std::vector<TerrainChunk> chunks;
    int64_t last_used = 0;
  };
  struct CameraHistory {
    const Camera* camera = nullptr;
    Mat4 view_proj{1};
    Vec3 position{0};
    int64_t frame = -1;
  };
  struct ImageTexture {
    uint64_t image = 0;
    GLuint texture = 0;
    uint32_t revision = 0;
    int width = 0, height = 0;
    int64_t last_used = 0;
  };

  bool build_programs();
  bool setup_view(const CameraItem& camera, View& view) const;
  void draw_camera(const View& view);
  void bind_scene_textures();
  void draw_sky(const View& view);
  void draw_opaque(const View& view);
  void draw_transparent(const View& view);
  void draw_halos(const View& view);
  void draw_item(const DrawItem& item, int shadow_variant, const View& view);
  // order_: the opaque or the transparent items this view shows, with their squared distances
  // in keys_, unsorted.
  void gather_order(const View& view, bool transparent);
  // Which mesh of a primitive an item takes in a view: 0 fine, 1 medium, 2 coarse, 3 tiny.
  int mesh_detail(const DrawItem& item, const View& view) const;
  GpuMesh& primitive_mesh(Primitive primitive, int detail);
  // The opaque items of order_ that share mesh and material with others, as instance lists.
  void gather_batches(const View& view);
  void draw_batch(uint32_t key, int shadow_variant, const View& view);
  // On a software renderer, hands what is drawn so far to the rasteriser threads, which then
  // shade it while this thread prepares the next part of the frame.
  void pipeline();
  // The level of detail of a terrain chunk whose nearest point is `distance` metres away.
  int terrain_lod(const TerrainChunk& chunk, const View& view, float distance) const;
  static bool hidden(const DrawItem& item, const View& view);  // by the camera's hidden layer
  void set_scene_uniforms(const Program& program, const View& view);
  void render_shadow_map(const View& focus);
  void apply_motion_blur(const View& view, CameraHistory& history);
  CameraHistory& history_for(const Camera* camera);
  const TerrainMesh* terrain_mesh(const TerrainItem& item);
  void write_screenshot();

  std::string init_error_;
  std::string last_error_;
  Log* log_ = nullptr;
  int max_samples_ = 0;
  bool software_ = false;
  int window_width_ = 0, window_height_ = 0;
  int64_t frame_ = 0;
  const Scene* last_scene_ = nullptr;
  float time_ = 0;
  QualitySettings quality_;
  FrameStats stats_;
  Atmosphere atmosphere_;
  SceneView scene_;

  // Materials and shadow filters are compiled into their programs (software GL pays for every
  // branch a shader holds), so those programs are built on first use: meshes by material and
  // shadow variant, the terrain by shadow variant.
  // 0, 1, 4 and 9 taps with the live sky; no shadows with the baked sky.
  static constexpr int kShadowVariants = 5;
  static constexpr int kBakedSkyVariant = 4;
  Program* mesh_program(TextureId material, int shadow_variant);
  Program* terrain_program(int shadow_variant);
  Program* instanced_program(TextureId material, int shadow_variant);
  Program* built_mesh_program(std::unique_ptr<Program>& slot, TextureId material,
                              int shadow_variant, bool instanced);
  int shadow_variant(const View& view) const;
  // Makes `program` current, with this view's uniforms set once per view.
  void use(Program& program, const View& view);
  std::array<std::unique_ptr<Program>, kTextureCount * kShadowVariants> mesh_programs_;
  std::array<std::unique_ptr<Program>, kShadowVariants> terrain_programs_;
  std::array<std::unique_ptr<Program>, kTextureCount * kShadowVariants> instanced_programs_;
  uint64_t view_stamp_ = 0;
  Program sky_program_, shadow_program_, blur_program_, halo_program_;
  Program sky_baked_program_, sky_bake_program_;
  // The baked sky (quality.h): a cube map of the sky's colour, made again when the light
  // changes.
  void bake_sky();
  GLuint sky_cube_ = 0, sky_fbo_ = 0;
  bool sky_cube_ready_ = false;
  Atmosphere baked_atmosphere_;
  GLuint empty_vao_ = 0;
  GLuint grass_detail_ = 0, noise_ = 0;  // detail_textures.h
  // Each primitive in four levels of detail: fine, medium (QualitySettings::medium_mesh_pixels),
  // coarse (for shapes a few pixels across, and shadows) and tiny (tiny_mesh_pixels).
  static constexpr int kMeshDetails = 4;
  static constexpr int kCoarse = 2;
  std::array<std::array<GpuMesh, kPrimitiveCount>, kMeshDetails> primitives_;
  RenderTargets targets_;
  ShadowMap shadow_map_;
  bool shadows_on_ = false;
  Mat4 shadow_matrix_{1};
  float shadow_bias_ = 0;

  std::vector<std::unique_ptr<TerrainMesh>> terrain_meshes_;  // stable addresses
  std::vector<const TerrainMesh*> frame_terrains_;
  std::vector<uint32_t> order_;                          // item indices sorted for a pass
  std::vector<float> keys_;                              // sort keys by item index
  std::vector<std::pair<float, uint32_t>> chunk_order_;  // terrain chunks by squared distance

  // Opaque objects of one mesh, material and handedness are drawn as one instanced call
  // (draw_opaque), gathered under a batch key that packs the four.
  struct BatchKind {
    TextureId material;
    Primitive primitive;
    int detail;
    bool mirrored;
  };
  static uint32_t batch_key(const BatchKind& kind);
  static BatchKind batch_kind(uint32_t key);
  struct Batch {
    uint32_t first = 0, count = 0, filled = 0;
    uint32_t passed = 0;  // members met in the draw order
  };
  static constexpr uint32_t kBatchKeys = kTextureCount * kPrimitiveCount * kMeshDetails * 2;
  static constexpr uint32_t kNoBatch = kBatchKeys;
  std::array<Batch, kBatchKeys> batches_{};
  std::vector<uint32_t> batch_of_;  // batch key by place in order_, or kNoBatch
  std::vector<Instance> instances_;
  GLuint instance_buffer_ = 0;
  std::array<CameraHistory, 16> history_{};
  std::vector<ImageTexture> images_;

  std::string screenshot_path_;
  std::vector<uint8_t> readback_;
};

}  // namespace uptilt::gl
