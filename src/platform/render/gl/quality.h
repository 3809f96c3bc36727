#pragma once
// The six render quality presets that Display::quality selects (0 … 5).
//
// | level | MSAA | sun shadows: map, reach, taps | draw distance | terrain mesh | blur samples |
// |-------|------|-------------------------------|---------------|--------------|--------------|
// | 0     | off  | off                           | 350 m         | every 2nd    | 4            |
// | 1     | 2×   | off                           | 500 m         | every sample | 6            |
// | 2     | 4×   | off                           | 700 m         | every sample | 8            |
// | 3     | 4×   | 1024², 90 m, 1                | 900 m         | every sample | 8            |
// | 4     | 8×   | 2048², 120 m, 4               | 1200 m        | every sample | 12           |
// | 5     | 8×   | 4096², 160 m, 9               | 1600 m        | every sample | 16           |
//
// MSAA is capped at what the driver offers. The draw distance is how far meshes are drawn
// (never beyond a camera's far plane); the terrain always reaches the far plane, where the fog
// closes, so far land fades instead of ending.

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
};

// The preset of `level`, clamped to 0 … 5.
QualitySettings quality_settings(int level);

}  // namespace uptilt::gl
