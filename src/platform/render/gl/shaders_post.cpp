// Full-screen passes drawn with kSkyVertex's triangle.

#include "platform/render/gl/shaders.h"

namespace uptilt::gl::shaders {

// Camera motion blur: each pixel's world point (from depth) is projected with the previous
// frame's view, and the colour is averaged along the screen path between the two, over half
// the frame's motion (a 180° shutter). Pixels only move with the camera, so objects moving on
// their own are not smeared.
const char* const kBlurFragment = R"GLSL(
uniform sampler2D u_color_tex;
uniform sampler2D u_depth_tex;
uniform vec4 u_viewport;        // x, y, width, height in pixels of the target
uniform vec2 u_target_size;     // pixels
uniform mat4 u_inv_view_proj;   // this frame
uniform mat4 u_prev_view_proj;  // the frame before
uniform int u_samples;
uniform float u_max_blur;       // pixels
out vec4 o_color;
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  float depth = texture(u_depth_tex, uv).r;
  vec2 ndc = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0;
  vec4 world = u_inv_view_proj * vec4(ndc, depth * 2.0 - 1.0, 1.0);
  world /= world.w;
  vec4 prev = u_prev_view_proj * world;
  vec2 motion = vec2(0.0);
  if (prev.w > 1e-4) motion = (ndc - prev.xy / prev.w) * 0.5 * u_viewport.zw * 0.5;
  float len = length(motion);
  if (len > u_max_blur) motion *= u_max_blur / len;
  if (len < 0.5) {
    o_color = vec4(texture(u_color_tex, uv).rgb, 1.0);
    return;
  }
  vec2 lo = (u_viewport.xy + 0.5) / u_target_size;
  vec2 hi = (u_viewport.xy + u_viewport.zw - 0.5) / u_target_size;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < u_samples; ++i) {
    float t = (float(i) + 0.5) / float(u_samples) - 0.5;
    vec2 q = clamp(uv + motion * t / u_target_size, lo, hi);
    sum += texture(u_color_tex, q).rgb;
  }
  o_color = vec4(sum / float(u_samples), 1.0);
}
)GLSL";

// A glowing light's halo: a quad through the light's centre, stretched along its longest axis
// and turned to face the eye, lit by a capsule-shaped falloff and added onto the picture.
const char* const kHaloVertex = R"GLSL(
uniform mat4 u_view_proj;
uniform vec3 u_centre;  // world, metres
uniform vec3 u_axis;    // half the quad along the light, core plus radius
uniform vec3 u_side;    // half the quad across it: the radius
out vec2 v_uv;
out vec3 v_world;
void main() {
  vec2 uv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  v_uv = uv;
  v_world = u_centre + u_axis * uv.x + u_side * uv.y;
  gl_Position = u_view_proj * vec4(v_world, 1.0);
}
)GLSL";

const char* const kHaloFragment = R"GLSL(
uniform vec4 u_color;    // rgb of the light, a: strength
uniform float u_core;    // share of the quad's length that is the light itself
in vec2 v_uv;
in vec3 v_world;
out vec4 o_color;
void main() {
  float along = max(abs(v_uv.x) - u_core, 0.0) / (1.0 - u_core);
  float d = length(vec2(along, v_uv.y));
  float glow = pow(max(1.0 - d, 0.0), 2.2);
  float air = 1.0 - fog_amount(length(v_world - u_camera_pos)) * 0.7;
  o_color = vec4(u_color.rgb * glow * u_color.a * air, 1.0);
}
)GLSL";

}  // namespace uptilt::gl::shaders
