#pragma once
// A hidden SDL window with a GL 3.3 core context, the GL backend, and the real meadow scene
// loaded as the game loads it. Without a display the GL tests skip (./test starts Xvfb).

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/components.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_render_backend.h"
#include "platform/render/gl/renderer.h"
#include "platform/scenes/loader.h"

namespace uptilt::test {

// One window and context for the whole test program.
class GlWindow {
 public:
  static GlWindow& get() {
    static GlWindow window;
    return window;
  }
  bool ok() const { return context_ != nullptr; }
  const std::string& why() const { return why_; }

 private:
  GlWindow() {
    if (!std::getenv("DISPLAY")) {
      why_ = "no DISPLAY: run under Xvfb (./test starts one)";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      why_ = std::string("SDL_Init: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow("render tests", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) why_ = std::string("no GL 3.3 core context: ") + SDL_GetError();
  }
  ~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string why_;
};

// An RGBA frame read back from the backend, rows top-down.
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;

  // Channel values 0 … 255 of pixel (x, y), y from the top.
  glm::ivec3 at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Share of the pixels in [x0, x1) × [y0, y1) (fractions of the frame, y from the top) for
  // which `test` holds.
  template <class F>
  double share(double x0, double y0, double x1, double y1, F test) const {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++all)
        if (test(at(x, y))) ++hits;
    return all ? static_cast<double>(hits) / all : 0;
  }
};

inline bool is_sky(glm::ivec3 c) {
  return c.z > 140 && c.z > c.x + 20 && c.z >= c.y;
}
inline bool is_grass(glm::ivec3 c) {
  return c.y > c.x && c.y > c.z + 15 && c.y > 50;
}
// The gates' frames are orange.
inline bool is_gate_orange(glm::ivec3 c) {
  return c.x > 140 && c.x > c.y + 50 && c.y > c.z + 20;
}

// Where a world point lands in a full-screen perspective camera: pixels from the left and the
// top. Worked out in the camera's own left-handed axes (x right, y up, z ahead).
inline glm::vec2 project(const GameObject& cam_object, const Camera& cam, Vec3 world, int w,
                         int h) {
  const Vec3 local = glm::inverse(cam_object.rotation()) * (world - cam_object.position());
  const float t = std::tan(glm::radians(cam.fov) / 2);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
  return {(nx + 1) / 2 * w, (1 - ny) / 2 * h};
}

inline int count_near(const Frame& f, glm::vec2 p, int radius, bool (*test)(glm::ivec3)) {
  int n = 0;
  for (int y = static_cast<int>(p.y) - radius; y <= static_cast<int>(p.y) + radius; ++y)
    for (int x = static_cast<int>(p.x) - radius; x <= static_cast<int>(p.x) + radius; ++x)
      if (x >= 0 && y >= 0 && x < f.width && y < f.height && test(f.at(x, y))) ++n;
  return n;
}

class RenderTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!GlWindow::get().ok()) GTEST_SKIP() << GlWindow::get().why();
    backend = std::make_unique<GlRenderBackend>();
    ASSERT_EQ(backend->init_error(), "");
    install_physics(engine);
    register_components(registry);
    loader = std::make_unique<SceneLoader>(UPTILT_ASSET_DIR, registry);
    engine.set_scene_builder(
        [this](Engine& e, int index, std::string& why) { return loader->build(e, index, why); });
  }

  // Loads a scene by build index and runs one frame so every start has run.
  void load(int index) {
    std::string error;
    ASSERT_TRUE(engine.load_now(index, &error)) << error;
    engine.run_frame(1.0f / 60);
  }
  GameObject& object(const char* name) {
    GameObject* o = engine.scene()->find_any(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }
  Camera& camera(const char* name) { return *object(name).get<Camera>(); }

  // Every camera off but the named ones, each switched on, full screen unless given a rect.
  void only_cameras(std::initializer_list<const char*> names) {
    for (GameObject* o : engine.scene()->objects())
      if (Camera* c = o->get<Camera>()) c->set_enabled(false);
    for (const char* name : names) {
      object(name).set_active(true);
      camera(name).set_enabled(true);
      camera(name).rect = {0, 0, 1, 1};
    }
  }

  Frame draw(const Scene* scene) {
    backend->draw_frame(scene, engine.display());
    backend->finish_frame();
    Frame f;
    EXPECT_TRUE(backend->read_frame(f.rgba, f.width, f.height));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return f;
  }
  Frame draw() { return draw(engine.scene()); }

  // With UPTILT_RENDER_SHOTS set to a folder, a test's frames are kept there as PNG files
  // (how docs/screenshots is made); otherwise nothing is written.
  void keep(const Frame& f, const std::string& name) {
    const char* dir = std::getenv("UPTILT_RENDER_SHOTS");
    if (!dir || !*dir) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    write_png(path, f);
  }
  static void write_png(const std::string& path, const Frame& f);

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  ComponentRegistry registry;
  std::unique_ptr<SceneLoader> loader;
  std::unique_ptr<GlRenderBackend> backend;
};

}  // namespace uptilt::test
