#pragma once
// The user interface on a real window: every canvas of the scene drawn with ImGui draw lists
// over the 3D frame, and the pointer and keyboard driving its widgets. The look is ours: no
// ImGui window or widget is used, only shapes and text on the foreground draw list.
//
// Call contract of the window loop, once per frame:
//   1. for every SDL event: if (!ui.process_event(event)) give it to the game's input;
//   2. engine.run_frame(…);
//   3. the 3D drawing;
//   4. ui.draw(engine.scene(), engine.display());
//   5. SDL_GL_SwapWindow.
// process_event works on the widgets of the last draw. Events that arrive after a run_frame
// without a draw since, or after the engine has loaded another scene, are not taken (false):
// the widgets they would reach may be gone.
//
// Pictures (Image::picture), drawn as shapes in the Image's tint:
//   ""         a plain rectangle (also any unknown name)
//   "rounded"  a rounded panel with a faint rim and a soft shadow (buttons, HUD panels)
//   "lamp"     a glowing disc (the start lamps)
//   "circle"   a flat disc inscribed in the rectangle
// An Image with a texture (pixels drawn by the program) shows those pixels times its tint; the
// texture source set by the window turns them into a GL texture.
// Texts are DejaVu Sans (ImGui's built-in font when the file is missing), font_size being the
// em size in reference pixels; light texts get a soft dark shadow so that they read over sky
// and grass. Lines break at "\n" and "\r\n" and wrap at word boundaries to the rectangle.
//
// Widgets: a Button shows its own Image lightened while hovered and darkened while pressed, and
// a click (press and release inside) calls Button::click. A Slider draws a track, a fill up to
// its value and a knob (vertical when taller than wide); pressing or dragging sets the value
// (set_value_as_player). An InputField shows its text in the style of its child "Text" (or of
// its placeholder), with a caret while focused; a click focuses it, typed text and Backspace
// edit it (set_text_as_player), Return, Escape or a click elsewhere end the edit
// (end_edit_as_player). On a canvas with keyboard_navigation the keyboard reaches buttons and
// sliders too: Tab and Shift+Tab move a focus in drawing order, arrows to the nearest widget in
// their direction (left and right change a focused slider), Return presses; a controller's hat
// and buttons do as the arrows and Return;
// the focused widget gets a bright outline, its tint unchanged. Hit tests use the drawn rectangles,
// topmost first; a widget under a group of opacity 0 is neither drawn nor hit.

#include <functional>
#include <memory>

#include "platform/engine/display.h"

struct SDL_Window;
union SDL_Event;

namespace uptilt {

class Image2D;
class Scene;

class UiRenderer {
 public:
  // Needs the window's OpenGL 3.3 core context current; loads the font and makes the GL objects
  // (a shader, buffers and the font texture).
  explicit UiRenderer(SDL_Window* window);
  // With the same context current.
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Offers one event to the widgets; true when the UI took it and the game must not see it:
  // a left-button press on a widget and the motion and release that follow it; a finger put
  // down on a widget and its motion and lifting (the mouse events SDL makes from a touch, on by
  // default with SDL_HINT_TOUCH_MOUSE_EVENTS, press the widget); key presses and typed text
  // while an input field has the focus; Tab, the arrows and Return on a screen the keyboard
  // navigates (see UiInteraction::key_down). Key releases are never taken. May call into the game
  // (button clicks, slider and field handlers), so only between frames, never in run_frame.
  bool process_event(const SDL_Event& event);

  // Draws every active canvas of `scene` in rising sort order over the current framebuffer,
  // laid out for display.width × display.height pixels, and applies display.cursor_visible.
  // Once per frame after the 3D drawing, before the buffer swap; the GL state it changes is
  // restored. Null scene: nothing is drawn and no widget takes events. No heap allocation in
  // steady state.
  void draw(const Scene* scene, const Display& display);

  // Gives the GL texture of a program-drawn picture, uploaded when it changed; with the same
  // context current whenever draw runs.
  void set_texture_source(std::function<unsigned(const Image2D&)> source);

  // Whether an input field has the keyboard focus (the game's shortcuts should keep still).
  bool text_focused() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace uptilt
