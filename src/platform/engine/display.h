#pragma once
// What components ask of the screen; the render backend applies it (nothing happens headless).

namespace uptilt {

struct Display {
  int width = 1280;  // pixels of the drawable area
  int height = 720;
  int quality = 0;             // render quality level 0 … 5
  int target_frame_rate = -1;  // frames per second asked for; −1 leaves it to the platform
  int vsync = 1;               // 0: no vertical sync
  bool cursor_visible = true;
  bool fullscreen = false;
  // Asked for by a component (resolution change); the backend resizes and clears the request.
  int requested_width = 0;
  int requested_height = 0;
};

}  // namespace uptilt
