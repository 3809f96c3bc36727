#include "platform/render/gl/program.h"

#include <string_view>
#include <vector>

#include "platform/render/gl/textures.h"

namespace uptilt::gl {

namespace {

std::string preamble(int material, int shadow_taps, bool sky_baked, bool instanced) {
  std::string s = "#version 330 core\n#define TEX_NONE 0\n";
  s += "#define MATERIAL " + std::to_string(material) + "\n";
  s += "#define SHADOW_TAPS " + std::to_string(shadow_taps) + "\n";
  s += sky_baked ? "#define SKY_BAKED 1\n" : "#define SKY_BAKED 0\n";
  s += instanced ? "#define INSTANCED 1\n" : "#define INSTANCED 0\n";
  for (const TextureName& t : texture_names()) {
    s += "#define TEX_";
    for (char c : t.name) s += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    s += ' ' + std::to_string(static_cast<int>(t.id)) + '\n';
  }
  s += "#line 1\n";
  return s;
}

GLuint compile(GLenum stage, std::initializer_list<const char*> parts, const char* name,
               const std::string& head, std::string& error) {
  std::vector<const char*> sources{head.c_str()};
  sources.insert(sources.end(), parts.begin(), parts.end());
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader: " + log.c_str();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* name, std::initializer_list<const char*> vertex,
                    std::initializer_list<const char*> fragment, std::string& error, int material,
                    int shadow_taps, bool sky_baked, bool instanced) {
  const std::string head = preamble(material, shadow_taps, sky_baked, instanced);
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name, head, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name, head, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    error = std::string(name) + " program: " + log.c_str();
    return false;
  }
  auto at = [this](const char* uniform) { return glGetUniformLocation(id_, uniform); };
  Uniforms& u = uniforms_;
  u.model = at("u_model");
  u.normal_matrix = at("u_normal_matrix");
  u.view_proj = at("u_view_proj");
  u.shadow_matrix = at("u_shadow_matrix");
  u.camera_pos = at("u_camera_pos");
  u.sun_dir = at("u_sun_dir");
  u.sun_color = at("u_sun_color");
  u.sky_zenith = at("u_sky_zenith");
  u.sky_horizon = at("u_sky_horizon");
  u.ambient_sky = at("u_ambient_sky");
  u.ambient_ground = at("u_ambient_ground");
  u.fog = at("u_fog");
  u.time = at("u_time");
  u.shadow_map = at("u_shadow_map");
  u.shadow_texel = at("u_shadow_texel");
  u.color = at("u_color");
  u.scale = at("u_scale");
  u.sea_level = at("u_sea_level");
  u.inv_view_proj = at("u_inv_view_proj");
  u.color_tex = at("u_color_tex");
  u.depth_tex = at("u_depth_tex");
  u.viewport = at("u_viewport");
  u.target_size = at("u_target_size");
  u.prev_view_proj = at("u_prev_view_proj");
  u.samples = at("u_samples");
  u.max_blur = at("u_max_blur");
  u.centre = at("u_centre");
  u.axis = at("u_axis");
  u.side = at("u_side");
  u.core = at("u_core");
  u.grass_detail = at("u_grass_detail");
  u.noise_tex = at("u_noise_tex");
  u.sky_cube = at("u_sky_cube");
  u.face = at("u_face");
  u.min_width = at("u_min_width");
  return true;
}

}  // namespace uptilt::gl
