#pragma once
// The six render quality presets that Display::quality selects (0 … 5).
//
// clang-format off
// | level | MSAA (GPU) | sun shadows: map, reach, taps | draw distance | terrain mesh | blur | sky   |
// |-------|------------|-------------------------------|---------------|--------------|------|-------|
// | 0     | off        | off                           | 350 m         | every 2nd    | 4    | baked |
// | 1     | 2× (off)   | off                           | 450 m         | every 2nd    | 6    | baked |
// | 2     | 4× (off)   | off                           | 600 m         | every sample | 8    | baked |
// | 3     | 4×         | 1024², 90 m, 1                | 900 m         | every sample | 8    | live  |
// | 4     | 8×         | 2048², 120 m, 4               | 1200 m        | every sample | 12   | live  |
// | 5     | 8×         | 4096², 160 m, 9               | 1600 m        | every sample | 16   | live  |
// clang-format on
//
// Levels 0 to 2 are made to hold 60 frames per second at 1280 × 720 on a software renderer
// (Mesa's llvmpipe on 4 threads): there multisampling costs as much as the whole scene, so a
// software renderer gets none below level 3 (the values in brackets). A baked sky is worked out
// into a cube map whenever the light changes (its clouds then stand still) and read by the sky
// and the fog; a live one is computed per pixel, its clouds drifting. MSAA is capped at what
// the driver offers. The draw distance is how far meshes are drawn (never beyond a camera's far
// plane); the terrain always reaches the far plane, where the fog closes, so far land fades
// instead of ending. Below level 3 distant terrain chunks are drawn with fewer triangles where
// the difference stays under a pixel, round shapes with fewer the smaller they look, and
// repeated objects instanced.

#include <string_view>

namespace uptilt::gl {

struct QualitySettings {
  int level = 0;
  int msaa_samples = 0;       // 0: drawn without a multisample buffer
  int shadow_map_size = 0;    // texels a side; 0: no shadows
  float shadow_radius = 0;    // metres around the view that receive shadows
  float draw_distance = 350;  // metres
  int terrain_stride = 2;     // terrain samples per mesh vertex step
  int blur_samples = 4;       // taps along the motion of a pixel
  int shadow_taps = 0;        // 1, 4 or 9 filter taps a lookup, each a hardware 2 × 2 compare
  bool baked_sky = true;      // the sky and the fog colour read from a cube map baked once
  // Terrain chunks take a coarser mesh while it strays from the full one by less than this
  // many pixels on screen; 0: always the full mesh.
  float terrain_lod_pixels = 0;
  // Round shapes up to this many pixels across take the medium mesh (mesh_data.h); 0: none.
  float medium_mesh_pixels = 0;
  // Round shapes under this many pixels across take the tiny mesh (mesh_data.h); 0: none.
  float tiny_mesh_pixels = 0;
  // Opaque objects sharing mesh and material are drawn in one instanced call each.
  bool instancing = false;
};

// The preset of `level`, clamped to 0 … 5, for a GPU or for a software renderer.
QualitySettings quality_settings(int level, bool software_renderer = false);

// Whether the GL_RENDERER string names a renderer that draws on the CPU (llvmpipe, softpipe,
// SwiftShader, the software rasteriser of Windows).
bool is_software_renderer(std::string_view gl_renderer);

}  // namespace uptilt::gl
