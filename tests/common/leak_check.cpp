// Leak checking (sanitizer builds) around the system's display, GL and desktop-bus libraries:
// they keep start-up allocations to the end of the process, and SDL unloads them when a window
// closes, after which a leak report cannot name them. Loaded once more here and never
// unloaded, they keep their names, and the suppressions below take them out of the report.

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1\nleak:libGLX_mesa\nleak:libGL.so\nleak:libX11\nleak:libxcb\n"
         "leak:_dri.so\nleak:libLLVM\nleak:libglapi\nleak:libSDL2\n";
}

namespace {

[[maybe_unused]] const bool kPinned = [] {
  for (const char* lib :
       {"libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0", "libX11.so.6", "libX11-xcb.so.1",
        "libxcb.so.1", "libdbus-1.so.3", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}();

}  // namespace
