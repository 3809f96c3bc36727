// The scene programs. Every source is compiled after "#version 330 core" and the TEX_* numbers
// of textures.h (see program.cpp). Colours are authored for display directly (no sRGB
// conversion), so light adds up in display units and a soft shoulder keeps bright sun from
// clipping hard.

#include "platform/render/gl/shaders.h"

namespace uptilt::gl::shaders {

const char* const kNoise = R"GLSL(
float hash12(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

float hash13(vec3 p3) {
  p3 = fract(p3 * 0.1031);
  p3 += dot(p3, p3.zyx + 31.32);
  return fract((p3.x + p3.y) * p3.z);
}

float noise2(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x),
             mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);
}

float noise3(vec3 p) {
  vec3 i = floor(p);
  vec3 f = fract(p);
  vec3 u = f * f * (3.0 - 2.0 * f);
  float a = mix(mix(hash13(i), hash13(i + vec3(1, 0, 0)), u.x),
                mix(hash13(i + vec3(0, 1, 0)), hash13(i + vec3(1, 1, 0)), u.x), u.y);
  float b = mix(mix(hash13(i + vec3(0, 0, 1)), hash13(i + vec3(1, 0, 1)), u.x),
                mix(hash13(i + vec3(0, 1, 1)), hash13(i + vec3(1, 1, 1)), u.x), u.y);
  return mix(a, b, u.z);
}

float fbm2(vec2 p) {
  float s = 0.0, w = 0.5;
  for (int i = 0; i < 4; ++i) {
    s += w * noise2(p);
    p = p * 2.03 + vec2(17.1, 9.2);
    w *= 0.5;
  }
  return s / 0.9375;
}

float fbm3(vec3 p) {
  float s = 0.0, w = 0.5;
  for (int i = 0; i < 3; ++i) {
    s += w * noise3(p);
    p = p * 2.03 + vec3(17.1, 9.2, 4.7);
    w *= 0.5;
  }
  return s / 0.875;
}

// Above 0.8 each channel bends towards 1 instead of clipping (a rational shoulder: slope 1 at
// the knee like an exponential one, at a division's cost instead of three exponentials').
vec3 soft_clip(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * over / (over + 0.2);
}


// The slow variation of the grass at a point: x lush or dried patches (~90 m), y clumps
// (~11 m), z flower drifts. Read from the baked noise texture (`noise_tex`, see
// detail_textures.h), so it costs three lookups wherever it is needed.
vec3 grass_patches(sampler2D noise_tex, vec2 xz) {
  float big = textureLod(noise_tex, xz * (0.011 * 0.125), 0.0).r;
  float clumps = textureLod(noise_tex, xz * (0.09 * 0.125) + vec2(0.37, 0.61), 0.0).g;
  float drifts = textureLod(noise_tex, xz * (0.07 * 0.125) + vec2(0.13, 0.29), 0.0).b;
  return vec3(big, clumps, smoothstep(0.45, 0.8, drifts));
}
)GLSL";

const char* const kLibrary = R"GLSL(
uniform vec3 u_camera_pos;
uniform vec3 u_sun_dir;         // unit, towards the sun
uniform vec3 u_sun_color;       // colour × intensity
uniform vec3 u_sky_zenith;
uniform vec3 u_sky_horizon;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec4 u_fog;             // haze 1/m, fade start m, fade end m, 1 = fog on
uniform float u_time;           // seconds of game time
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;    // 1 / map size, depth bias
uniform sampler2D u_grass_detail;  // see detail_textures.h; repeats every 8 m
uniform sampler2D u_noise_tex;     // fractal noise, 8 cells a repeat

// Like fbm2 of the same point, sampled instead of computed.
float fractal(vec2 p) {
  return texture(u_noise_tex, p * 0.125).r;
}

// The sky's gradient and sun glow, without clouds.
vec3 sky_gradient(vec3 dir) {
  // Below the horizon the sky is the horizon's colour: fogged land meets it without a seam.
  float e = max(dir.y, 0.0);
  vec3 c = mix(u_sky_horizon, u_sky_zenith, pow(e, 0.5));
  c = mix(c, u_sky_horizon * 1.06, exp(-e * 14.0) * 0.5);  // bright haze band
  float s = max(dot(dir, u_sun_dir), 0.0);
  c += u_sun_color * (0.12 * pow(s, 5.0) + 0.3 * pow(s, 60.0));
  return c;
}

#if SKY_BAKED
// The sky of a direction, clouds included, as baked into a cube map when the light changed:
// one lookup instead of a page of maths per pixel.
uniform samplerCube u_sky_cube;
vec3 sky_color(vec3 dir) {
  return texture(u_sky_cube, dir).rgb;
}
#else
vec3 sky_color(vec3 dir) {
  return sky_gradient(dir);
}
#endif

float fog_amount(float dist) {
  if (u_fog.w < 0.5) return 0.0;
  float haze = 1.0 - exp(-dist * u_fog.x);
  return max(haze, smoothstep(u_fog.y, u_fog.z, dist));
}

// `strength` 1 fogs fully; glowing lights take less so they read from afar.
vec3 apply_fog(vec3 c, vec3 world, float strength) {
  vec3 d = world - u_camera_pos;
  float dist = length(d);
  vec3 h = vec3(d.x, max(d.y, 0.0) * 0.3, d.z);
  float l = length(h);
  vec3 fog_color = sky_color(l > 1e-4 ? h / l : vec3(0, 1, 0));
  return mix(c, fog_color, fog_amount(dist) * strength);
}

// SHADOW_TAPS (0, 1, 4 or 9) is compiled in: 0 leaves out the lookups altogether.
float sun_shadow(vec4 shadow_pos, float ndl) {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = shadow_pos.xyz / shadow_pos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - u_shadow_texel.y * (1.0 + 2.0 * (1.0 - ndl));
  float t = u_shadow_texel.x;
#if SHADOW_TAPS >= 9
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) s += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * t, z));
  s /= 9.0;
#elif SHADOW_TAPS >= 4
  float s = texture(u_shadow_map, vec3(p.xy + vec2(-0.6, -0.6) * t, z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(0.6, -0.6) * t, z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(-0.6, 0.6) * t, z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(0.6, 0.6) * t, z));
  s *= 0.25;
#else
  float s = texture(u_shadow_map, vec3(p.xy, z));
#endif
  vec2 e = abs(p.xy - 0.5) * 2.0;
  return mix(s, 1.0, smoothstep(0.8, 1.0, max(e.x, e.y)));
#endif
}

vec3 shade(vec3 albedo, vec3 n, vec3 world, float shadow, float spec, float shininess) {
  float ndl = max(dot(n, u_sun_dir), 0.0);
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  vec3 c = albedo * (ambient + u_sun_color * ndl * shadow);
  if (spec > 0.0 && ndl > 0.0) {
    vec3 v = normalize(u_camera_pos - world);
    vec3 h = normalize(v + u_sun_dir);
    c += u_sun_color * spec * pow(max(dot(n, h), 0.0), shininess) * shadow;
  }
  return c;
}

// Meadow grass: large lush and sun-dried patches, a mottle of tufts near the eye, and a
// scatter of small flowers close by. `dist` in metres fades the fine detail before it shimmers.
vec3 grass_color(vec2 xz, float dist, vec3 patches) {
  float big = patches.x;
  float mid = patches.y;
  float detail = 1.0 - smoothstep(25.0, 110.0, dist);
  vec3 c = mix(vec3(0.25, 0.47, 0.15), vec3(0.39, 0.58, 0.19), smoothstep(0.3, 0.7, big));
  c = mix(c, vec3(0.58, 0.60, 0.29), smoothstep(0.66, 0.84, big) * 0.65);
  c = mix(c * (0.82 + 0.3 * mid), c * vec3(1.12, 1.05, 0.8), smoothstep(0.55, 0.9, mid) * 0.5);
  // Blades and straws, and the same pattern five times larger for tufts; the mipmaps calm
  // them with distance.
  vec4 d = texture(u_grass_detail, xz * 0.125);
#if SKY_BAKED
  c *= 1.0 + (d.r - 0.5) * 0.65;  // one lookup a pixel at the levels made for software GL
#else
  float tufts = texture(u_grass_detail, xz * 0.0233).r;
  c *= 1.0 + (d.r - 0.5) * 0.65 + (tufts - 0.5) * 0.3;
#endif
  // Flowers grow in drifts: the denser the drift, the more of the texture's flowers show.
  if (detail > 0.0) {
    float bloom = d.g * step(1.0 - patches.z, d.b) * (1.0 - smoothstep(10.0, 30.0, dist));
    c = mix(c, mix(vec3(1.0, 0.8, 0.15), vec3(1.0, 0.97, 0.92), d.a), bloom * 0.9);
  }
  return c;
}
)GLSL";

// Thin shapes never get thinner on screen than u_min_width (metres a pixel is wide 1 m away,
// times the pixels wanted; 0 for overlays): far off, each axis of the object grows to that
// width, so a distant rail or wire stays a steady line instead of breaking into dots.
// INSTANCED 1 takes the object's matrix, colour and scale from per-instance attributes instead
// of uniforms, so many objects of one mesh and material are one draw call.
const char* const kSceneVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
#if INSTANCED
layout(location = 2) in mat4 i_model;  // locations 2 … 5
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec3 i_scale;
flat out vec4 v_color;
flat out vec3 v_scale;
flat out vec3 v_model_z;
#define u_model i_model
#define u_scale i_scale
#else
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform vec3 u_scale;
#endif
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
uniform vec3 u_camera_pos;
uniform float u_min_width;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_local_normal;
out vec4 v_shadow;
void main() {
#if INSTANCED
  v_color = i_color;
  v_scale = i_scale;
  v_model_z = i_model[2].xyz;
  mat3 u_normal_matrix = transpose(inverse(mat3(i_model)));
#endif
  vec3 size = max(abs(u_scale), vec3(1e-6));
  float need = u_min_width * length((u_model * vec4(a_position, 1.0)).xyz - u_camera_pos);
  vec3 grow = max(vec3(need) - size, 0.0) * 0.5 / size;  // in the shape's own units
  vec4 world = u_model * vec4(a_position + sign(a_position) * grow, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_local = a_position;
  v_local_normal = a_normal;
  v_shadow = u_shadow_matrix * world;
  gl_Position = u_view_proj * world;
}
)GLSL";

// The terrain's vertices also carry the grass's slow variation, looked up here once per vertex
// instead of per pixel.
// With the baked sky the fog is worked out per vertex too: the terrain's triangles are a
// metre or two, and the fog changes over hundreds.
const char* const kTerrainVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_patches;
out vec4 v_shadow;
out vec4 v_fog;  // colour, amount
void main() {
#if SKY_BAKED
  vec3 d = a_position - u_camera_pos;
  vec3 h = vec3(d.x, max(d.y, 0.0) * 0.3, d.z);
  float l = length(h);
  v_fog = vec4(sky_color(l > 1e-4 ? h / l : vec3(0, 1, 0)), fog_amount(length(d)));
#else
  v_fog = vec4(0.0);
#endif
  v_world = a_position;
  v_normal = a_normal;
  v_patches = grass_patches(u_noise_tex, a_position.xz);
  v_shadow = u_shadow_matrix * vec4(a_position, 1.0);
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)GLSL";

// One program per material: MATERIAL is the TEX_* number (software GL runs every branch of a
// shader, taken or not, so each material gets only its own code).
const char* const kMeshFragment = R"GLSL(
#if INSTANCED
flat in vec4 v_color;
flat in vec3 v_scale;
flat in vec3 v_model_z;
#define u_color v_color
#define u_scale v_scale
#define MODEL_Z v_model_z
#else
uniform mat4 u_model;
uniform vec4 u_color;
uniform vec3 u_scale;   // the object's scale: v_local × u_scale is in metres
#define MODEL_Z u_model[2].xyz
#endif
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_local_normal;
in vec4 v_shadow;
out vec4 o_color;

// The two coordinates across the face a local normal points out of.
vec2 face_uv(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.x > a.y && a.x > a.z) return p.zy;
  if (a.y > a.z) return p.xz;
  return p.xy;
}

// Three independent fractal fields at a 3D point folded onto the noise texture's plane.
vec3 fractal3(vec3 p) {
  return texture(u_noise_tex, vec2(p.x + 0.57 * p.y, p.z - 0.43 * p.y) * 0.125).rgb;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 p = v_local * u_scale;
  vec3 ln = v_local_normal;
  vec3 albedo = u_color.rgb;
  float alpha = u_color.a;
  float spec = 0.08, shininess = 24.0;
  float dist = length(v_world - u_camera_pos);

#if MATERIAL == TEX_GLOW
  // Unlit: the colour itself, brightest at its core, and fogged only half.
  vec3 lit = u_color.rgb * (1.05 + 0.25 * pow(max(dot(n, normalize(u_camera_pos - v_world)), 0.0), 2.0));
  o_color = vec4(soft_clip(apply_fog(lit, v_world, 0.45)), alpha);
  return;
#elif MATERIAL == TEX_EMISSIVE
  // Unlit paint: its own colour whatever the sun does, a touch darker on faces turned away so
  // the shape still reads, and fogged less than lit surfaces so it stands out at a distance.
  float facing = abs(dot(n, normalize(u_camera_pos - v_world)));
  vec3 lit = u_color.rgb * (0.82 + 0.22 * facing);
  o_color = vec4(soft_clip(apply_fog(lit, v_world, 0.6)), alpha);
  return;
#elif MATERIAL == TEX_WATER
  // Slopes of a few long swells and two layers of drifting ripples; far off they calm, so the
  // sea does not shimmer into a pattern.
  vec2 xz = v_world.xz;
  float t = u_time;
  vec2 g = vec2(0.0);
  g += vec2(0.80, 0.60) * cos(dot(xz, vec2(0.80, 0.60)) * 0.35 + t * 0.9) * 0.035;
  g += vec2(-0.45, 0.89) * cos(dot(xz, vec2(-0.45, 0.89)) * 0.61 + t * 1.3) * 0.025;
  vec2 r1 = vec2(fractal(xz * 0.9 + vec2(t * 0.25, 0.0)), texture(u_noise_tex, (xz * 0.9 + vec2(5.2, -t * 0.2)) * 0.125).g);
  vec2 r2 = texture(u_noise_tex, xz * 0.12 + vec2(t * 0.01, -t * 0.013)).rg;
  g += (r1 - 0.5) * 0.16 + (r2 - 0.5) * 0.12 * (1.0 - smoothstep(15.0, 80.0, dist));
  g *= 1.0 - 0.75 * smoothstep(30.0, 500.0, dist);
  vec3 wn = normalize(vec3(-g.x, 1.0, -g.y) * sign(n.y + 1e-3));
  vec3 v = normalize(u_camera_pos - v_world);
  // A shallow tropical sea: mostly its own colour, the sky's reflection only at low angles.
  float fresnel = 0.04 + 0.6 * pow(1.0 - max(dot(wn, v), 0.0), 5.0);
  vec3 r = reflect(-v, wn);
  r.y = abs(r.y);
  vec3 body = u_color.rgb * (u_ambient_sky * 1.2 + u_sun_color * 0.65 * max(u_sun_dir.y, 0.0));
  body *= 0.9 + 0.25 * fractal(xz * 0.05);
  float wet_shadow = sun_shadow(v_shadow, 1.0);
  vec3 sea = mix(body, sky_color(r), fresnel);
  sea += u_sun_color * pow(max(dot(reflect(-u_sun_dir, wn), v), 0.0), 220.0) * 1.4 * wet_shadow;
  o_color = vec4(soft_clip(apply_fog(sea, v_world, 1.0)), mix(u_color.a, 1.0, fresnel));
  return;
#else
#if MATERIAL == TEX_CARBON
  // 2/2 twill of tows about 5 mm wide, each lit like a round strand.
  vec2 uv = face_uv(p, ln) * 200.0;
  vec2 cell = floor(uv);
  bool warp = mod(cell.x + cell.y, 4.0) < 2.0;
  float across = warp ? fract(uv.y) : fract(uv.x);
  float sheen = sin(across * 3.14159);
  float fade = clamp(length(fwidth(uv)) - 0.4, 0.0, 1.0);
  albedo *= mix(mix(0.7, 1.45, sheen) * (warp ? 1.0 : 0.85), 1.0, fade);
  spec = 0.45;
  shininess = 40.0;
#elif MATERIAL == TEX_LEAVES
  // Clumps of leaves: mottled colour, a normal tossed about by the clumps, darker underneath.
  vec3 big = fractal3(p * 1.6);
  vec3 clumps = fractal3(p * 5.3 + 11.0);
  albedo *= 0.45 + 0.7 * big.x + 0.3 * clumps.y;
  n = normalize(n + (clumps - 0.5) * 1.6);
  albedo *= 0.62 + 0.38 * clamp(ln.y * 0.5 + 0.6, 0.0, 1.0);
  spec = 0.03;
#elif MATERIAL == TEX_PLANKS
  // Boards 22 cm wide: across the long axis on decks, upright on walls.
  vec3 a = abs(ln);
  vec2 q = a.y > 0.5 ? p.zx : (a.x > a.z ? p.zy : p.xy);
  float board = floor(q.x / 0.22);
  float f = fract(q.x / 0.22);
  float w = max(fwidth(q.x / 0.22), 1e-4);
  float gap = smoothstep(0.0, 0.04 + w, f) * smoothstep(1.0, 0.96 - w, f);
  float grain = fractal(vec2(board * 1.31 + q.x * 3.0, q.y * 0.25));
  albedo *= (0.82 + 0.3 * hash12(vec2(board, 3.7))) * (0.75 + 0.4 * grain) * mix(0.35, 1.0, gap);
#elif MATERIAL == TEX_STRIPES
  float band = mod(floor((v_local.y + 0.5) * 6.0), 2.0);
  albedo = band < 0.5 ? u_color.rgb : vec3(0.78, 0.1, 0.1);
  spec = 0.15;
#elif MATERIAL == TEX_BARK
  float s = fractal(vec2((p.x + p.z) * 3.0, p.y * 0.35));
  albedo *= 0.5 + 0.8 * s;
#elif MATERIAL == TEX_ROOF
  // Corrugated sheet: waves 7.6 cm apart along the object's z, ridges running along x.
  // The waves fade out before they are finer than a pixel or two, where they would beat into
  // moire.
  float phase = p.z * 82.7;
  float wave = sin(phase) * (1.0 - smoothstep(0.6, 1.6, fwidth(phase)));
  n = normalize(n + normalize(MODEL_Z) * wave * 0.35);
  albedo *= 0.85 + 0.2 * fractal(p.xz * 0.4);
  spec = 0.4;
  shininess = 30.0;
#elif MATERIAL == TEX_CHECKER
  vec2 uv = face_uv(p, ln) / 0.5;
  // Squares smaller than a pixel or so turn into their average instead of a moire.
  float fine = smoothstep(0.35, 0.9, length(fwidth(uv)));
  albedo *= mix(mod(floor(uv.x) + floor(uv.y), 2.0) > 0.5 ? 1.0 : 0.12, 0.56, fine);
#elif MATERIAL == TEX_ROCK
  float r = fractal3(p * 0.7).x;
  float strata = 0.5 + 0.5 * sin(p.y * 5.0 + r * 5.0);
  albedo *= 0.6 + 0.4 * r + 0.15 * strata;
  spec = 0.05;
#elif MATERIAL == TEX_GRASS
  albedo = grass_color(v_world.xz, dist, grass_patches(u_noise_tex, v_world.xz)) * u_color.rgb;
  spec = 0.02;
#elif MATERIAL == TEX_ASPHALT
  albedo *= 0.85 + 0.25 * (texture(u_grass_detail, p.xz * 0.3).r - 0.5) + 0.12 * fractal(p.xz * 0.4);
  spec = 0.06;
#elif MATERIAL == TEX_SAND
  albedo *= 0.9 + 0.15 * (texture(u_grass_detail, p.xz * 0.2).r - 0.5) + 0.08 * fractal(p.xz * 0.2);
  spec = 0.02;
#endif
  float shadow = sun_shadow(v_shadow, max(dot(n, u_sun_dir), 0.0));
  vec3 c = shade(albedo, n, v_world, shadow, spec, shininess);
  o_color = vec4(soft_clip(apply_fog(c, v_world, 1.0)), alpha);
#endif
}
)GLSL";

const char* const kTerrainFragment = R"GLSL(
uniform float u_sea_level;  // metres; below −1e8 there is no sea and no beach
in vec3 v_world;
in vec3 v_normal;
in vec3 v_patches;
in vec4 v_shadow;
in vec4 v_fog;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  vec3 w = v_world;
  float dist = length(w - u_camera_pos);
  vec3 albedo = grass_color(w.xz, dist, v_patches);

  float slope = 1.0 - n.y;
  if (slope > 0.2) {
    float rockiness = smoothstep(0.26, 0.42, slope + (fractal(w.xz * 0.2) - 0.5) * 0.14);
    vec3 rock = vec3(0.47, 0.45, 0.41) * (0.68 + 0.5 * fractal(w.xz * 0.3 + w.y * 0.7));
    albedo = mix(albedo, rock, rockiness);
  }

  if (u_sea_level > -1e8 && w.y - u_sea_level < 5.0) {
    float above = w.y - u_sea_level;  // metres over the water
    float h = above + (fractal(w.xz * 0.09) - 0.5) * 1.6 + (fractal(w.xz * 0.8) - 0.5) * 0.35;
    float sandiness = 1.0 - smoothstep(3.15, 3.3, h);
    float grain = texture(u_grass_detail, w.xz * 0.2).r;
    vec3 sand = vec3(0.9, 0.76, 0.5) * (0.9 + 0.14 * grain);
    sand *= mix(0.68, 1.0, smoothstep(0.0, 0.6, above));  // wet at the waterline
    albedo = mix(albedo, sand, sandiness);
    // The wash: a foamy line that comes and goes just above the water.
    float wash = smoothstep(0.45, 0.1, above) * smoothstep(-0.05, 0.08, above);
    float foam = wash * smoothstep(0.35, 0.75, fractal(w.xz * 0.6 + vec2(u_time * 0.3, 0.0)));
    albedo = mix(albedo, vec3(0.97), foam * 0.8);
    albedo = mix(albedo, albedo * vec3(0.55, 0.85, 0.85), smoothstep(0.0, -2.5, above));
  }

  float shadow = sun_shadow(v_shadow, max(dot(n, u_sun_dir), 0.0));
#if SKY_BAKED
  vec3 c = shade(albedo, n, w, shadow, 0.0, 8.0);
  o_color = vec4(soft_clip(mix(c, v_fog.rgb, v_fog.a)), 1.0);
#else
  vec3 c = shade(albedo, n, w, shadow, 0.02, 8.0);
  o_color = vec4(soft_clip(apply_fog(c, w, 1.0)), 1.0);
#endif
}
)GLSL";

// The view direction through each corner: across the screen it changes linearly, so it is
// worked out for the three corners only.
const char* const kSkyVertex = R"GLSL(
uniform mat4 u_inv_view_proj;
out vec2 v_ndc;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_dir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// MATERIAL 1 bakes one face (u_face, GL's order +x −x +y −y +z −z) of the sky cube map: the
// sky without its sun disc, which stays sharp by being drawn per pixel.
const char* const kSkyFragment = R"GLSL(
uniform int u_face;
in vec2 v_ndc;
in vec3 v_dir;  // of the view's rotation only (u_inv_view_proj)
out vec4 o_color;

vec3 clouded_sky(vec3 dir) {
  vec3 c = sky_gradient(dir);
  // Fair-weather clouds, thinning towards the horizon.
  if (dir.y > 0.0) {
    vec2 q = dir.xz / (dir.y + 0.12) * 1.4 + vec2(u_time * 0.004, 0.0);
    float cover = smoothstep(0.52, 0.78, fractal(q)) * smoothstep(0.02, 0.25, dir.y);
    vec3 cloud = mix(u_sky_horizon, vec3(1.0), 0.6) * (0.75 + 0.35 * max(u_sun_dir.y, 0.0)) +
                 u_sun_color * 0.15;
    c = mix(c, cloud, cover * 0.75);
  }
  return c;
}

vec3 face_direction(int face, vec2 st) {
  if (face == 0) return vec3(1.0, -st.y, -st.x);
  if (face == 1) return vec3(-1.0, -st.y, st.x);
  if (face == 2) return vec3(st.x, 1.0, st.y);
  if (face == 3) return vec3(st.x, -1.0, -st.y);
  if (face == 4) return vec3(st.x, -st.y, 1.0);
  return vec3(-st.x, -st.y, -1.0);
}

void main() {
#if MATERIAL == 1
  o_color = vec4(clouded_sky(normalize(face_direction(u_face, v_ndc))), 1.0);
#else
  vec3 dir = normalize(v_dir);
#if SKY_BAKED
  vec3 c = sky_color(dir);
#else
  vec3 c = clouded_sky(dir);
#endif
  float s = dot(dir, u_sun_dir);
  float w = max(fwidth(s), 1e-6);
  float disc = smoothstep(0.99985 - w, 0.99985 + w, s);  // about 1° across
  c = mix(c, u_sun_color * 1.3 + vec3(0.35), disc);
  o_color = vec4(soft_clip(c), 1.0);
#endif
}
)GLSL";

const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() {
  gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0));
}
)GLSL";

const char* const kShadowFragment = R"GLSL(
void main() {}
)GLSL";

}  // namespace uptilt::gl::shaders
