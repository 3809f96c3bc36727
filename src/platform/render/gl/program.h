#pragma once
// Shader programs and the uniform locations the renderer sets, looked up once at link time.

#include <epoxy/gl.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace uptilt::gl {

// Locations of every uniform a program may declare; −1 where it does not (GL ignores those).
struct Uniforms {
  GLint model = -1, normal_matrix = -1, view_proj = -1, shadow_matrix = -1;
  GLint camera_pos = -1, sun_dir = -1, sun_color = -1, sky_zenith = -1, sky_horizon = -1;
  GLint ambient_sky = -1, ambient_ground = -1, fog = -1, time = -1;
  GLint shadow_map = -1, shadow_texel = -1;
  GLint color = -1, scale = -1, sea_level = -1, inv_view_proj = -1;
  GLint color_tex = -1, depth_tex = -1, viewport = -1, target_size = -1;
  GLint prev_view_proj = -1, samples = -1, max_blur = -1;
  GLint centre = -1, axis = -1, side = -1, core = -1;
  GLint grass_detail = -1, noise_tex = -1, sky_cube = -1, face = -1, min_width = -1;
};

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Compiles the vertex source and the fragment sources (joined in order), each after the
  // version line, the texture numbers and MATERIAL, SHADOW_TAPS, SKY_BAKED (1: the sky and
  // the fog read the baked sky texture) and INSTANCED (1: per-instance attributes stand in for
  // the object's uniforms), and links them. False with the driver's log.
  bool build(const char* name, std::initializer_list<const char*> vertex,
             std::initializer_list<const char*> fragment, std::string& error, int material = 0,
             int shadow_taps = 0, bool sky_baked = false, bool instanced = false);

  GLuint id() const { return id_; }
  const Uniforms& u() const { return uniforms_; }
  // The view whose uniforms the program holds (the renderer counts views).
  uint64_t view_stamp = 0;

 private:
  GLuint id_ = 0;
  Uniforms uniforms_;
};

}  // namespace uptilt::gl
