#pragma once
// The menu's pictures, drawn by the program: the logo, the help picture that teaches the three
// input methods, the loading picture and a preview of each scenery. Pure painting: each fills
// the image it is given (resizing it) and touches nothing else.

#include <memory>
#include <string_view>

namespace uptilt {

class Image2D;

namespace menu_pictures {

// Sizes in pixels; the scene's rectangles use the same figures in reference pixels.
inline constexpr int kPanelWidth = 800;  // logo and help share the object "Image"
inline constexpr int kPanelHeight = 560;
inline constexpr int kPreviewWidth = 190;  // scenery buttons and the loading picture
inline constexpr int kPreviewHeight = 140;

// The logo sits in the panel's top band; the rest stays transparent over the scenery buttons.
void paint_logo(Image2D& image);
// An opaque panel: keyboard keys, the two touch sticks, the controller, the touch modes, the
// replays, bests, share codes and built-in pilot, and the flight keys.
void paint_help(Image2D& image);
void paint_loading(Image2D& image);
// The screen behind the menu: a dark blue rising to a lighter horizon band, stretched.
void paint_backdrop(Image2D& image);
// `scenery` is a scenery button's identifier ("desert", "island", "meadow", "playground",
// "carpark", "twotowers", "generator"); false for any other, the image untouched.
bool paint_preview(Image2D& image, std::string_view scenery);

// The picture of a name the menu's scene uses: "logo", "help", "loading", "backdrop", or
// "preview_" and a
// scenery identifier. Null for any other name.
std::shared_ptr<Image2D> make(std::string_view name);

}  // namespace menu_pictures
}  // namespace uptilt
