#include <chrono>
#include <cstdio>
#include <ctime>
static double cpu_ms(){ timespec t; clock_gettime(CLOCK_PROCESS_CPUTIME_ID,&t); return t.tv_sec*1e3+t.tv_nsec/1e6; }
#include "gl_fixture.h"
namespace uptilt::test {
TEST_F(RenderTest, ZzTiming) {
  load(8);
  auto timeit = [&](const char* what) {
    for (int i = 0; i < 3; ++i) draw();
    auto t0 = std::chrono::steady_clock::now(); double c0 = cpu_ms();
    for (int i = 0; i < 10; ++i) { backend->draw_frame(engine.scene(), engine.display()); backend->finish_frame(); }
    glFinish();
    auto t1 = std::chrono::steady_clock::now(); double c1 = cpu_ms();
    std::printf("%s: %.2f ms cpu %.1f\n", what, std::chrono::duration<double, std::milli>(t1 - t0).count() / 10, (c1 - c0) / 10);
  };
  only_cameras({});
  timeit("no camera");
  only_cameras({"CameraGround"});
  object("CameraGround").set_euler({-80, 0, 0});
  timeit("sky only");
  object("CameraGround").set_euler({80, 0, 0});
  timeit("ground only");
  object("CameraGround").set_euler({0, 0, 0});
  timeit("ground camera level");
  for (const char* cam : {"CameraGround", "CameraFPV"}) {
    only_cameras({cam, "TouchControlCamera"});
    if (std::string(cam) == "CameraFPV") {
      GameObject& quad = object("qav250");
      quad.set_position(quad.position() + Vec3{0, 1.5f, 15});
      quad.set_euler({30, 0, 0});
    }
    for (int q = 0; q <= 5; ++q) {
      engine.display().quality = q;
      for (int i = 0; i < 3; ++i) draw();
      auto t0 = std::chrono::steady_clock::now(); double c0 = cpu_ms();
      const int n = 20;
      for (int i = 0; i < n; ++i) { backend->draw_frame(engine.scene(), engine.display()); backend->finish_frame(); }
      glFinish();
      auto t1 = std::chrono::steady_clock::now(); double c1 = cpu_ms();
      std::printf("%s q%d: %.2f ms/frame cpu %.1f ms draws %d tris %lld samples %d\n", cam, q,
                  std::chrono::duration<double, std::milli>(t1 - t0).count() / n, (c1 - c0) / n, backend->stats().draw_calls,
                  (long long)backend->stats().triangles, 0);
    }
  }
}
}
