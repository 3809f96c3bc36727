#include "menu/menu_pictures.h"

#include <cmath>
#include <string>

#include "platform/render/image2d.h"
#include "platform/render/paint.h"

namespace uptilt::menu_pictures {

namespace {

using paint::text;
using paint::text_centered;

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kSoftWhite{0.86f, 0.9f, 0.95f, 1};
constexpr Vec4 kAccent{1.0f, 0.55f, 0.1f, 1};  // the orange of the gates
constexpr Vec4 kCyan{0.3f, 0.85f, 1.0f, 1};
constexpr Vec4 kPanel{0.07f, 0.09f, 0.13f, 1};
constexpr Vec4 kCard{0.13f, 0.16f, 0.22f, 1};

constexpr int W = kPreviewWidth;
constexpr int H = kPreviewHeight;
// The lowest rows of a preview carry the button's label; a dark band keeps it readable.
constexpr int kLabelBand = 30;

void label_band(Image2D& im) {
  paint::vertical_gradient(im, 0, 0, W, kLabelBand + 10, {0, 0, 0, 0.75f}, {0, 0, 0, 0});
}

void sky(Image2D& im, Vec4 horizon, Vec4 zenith, int from = 0) {
  paint::vertical_gradient(im, 0, from, W, H, horizon, zenith);
}

// A ground line y = base + amp · sin(…) filled below.
void hills(Image2D& im, float base, float amp, float freq, float phase, Vec4 color) {
  for (int x = 0; x < W; ++x) {
    const float top = base + amp * std::sin(static_cast<float>(x) * freq + phase);
    paint::fill_rect(im, x, 0, x + 1, static_cast<int>(top), color);
  }
}

void tree(Image2D& im, float x, float y, float size) {
  paint::fill_rect(im, static_cast<int>(x - size * 0.12f), static_cast<int>(y),
                   static_cast<int>(x + size * 0.12f), static_cast<int>(y + size),
                   {0.35f, 0.22f, 0.1f, 1});
  paint::fill_circle(im, {x, y + size * 1.2f}, size * 0.7f, {0.16f, 0.45f, 0.15f, 1});
}

// A race gate frame seen from the front.
void gate(Image2D& im, float x, float y, float w, float h, Vec4 color) {
  paint::line(im, {x, y}, {x, y + h}, 4, color);
  paint::line(im, {x + w, y}, {x + w, y + h}, 4, color);
  paint::line(im, {x, y + h}, {x + w, y + h}, 4, color);
}

void desert(Image2D& im) {
  sky(im, {0.98f, 0.92f, 0.78f, 1}, {0.62f, 0.78f, 0.93f, 1});
  paint::fill_circle(im, {150, 118}, 10, {1, 1, 0.92f, 1});
  // A mesa: flat top, steep sides.
  paint::triangle(im, {20, 60}, {48, 98}, {48, 60}, {0.66f, 0.27f, 0.16f, 1});
  paint::fill_rect(im, 48, 60, 96, 98, {0.66f, 0.27f, 0.16f, 1});
  paint::triangle(im, {96, 60}, {96, 98}, {120, 60}, {0.58f, 0.22f, 0.13f, 1});
  hills(im, 62, 6, 0.05f, 0.3f, {0.86f, 0.62f, 0.33f, 1});
  hills(im, 46, 8, 0.035f, 2.0f, {0.8f, 0.55f, 0.28f, 1});
  // A cactus.
  const Vec4 green{0.2f, 0.5f, 0.25f, 1};
  paint::line(im, {150, 40}, {150, 84}, 7, green);
  paint::line(im, {150, 60}, {140, 62}, 5, green);
  paint::line(im, {140, 62}, {140, 74}, 5, green);
  paint::line(im, {150, 66}, {160, 68}, 5, green);
  paint::line(im, {160, 68}, {160, 80}, 5, green);
  gate(im, 70, 40, 30, 26, {1, 0.5f, 0.1f, 1});
}

void island(Image2D& im) {
  sky(im, {0.8f, 0.93f, 1, 1}, {0.25f, 0.6f, 0.95f, 1});
  paint::fill_rect(im, 0, 0, W, 66, {0.1f, 0.7f, 0.72f, 1});
  for (int y = 8; y < 66; y += 9)
    paint::fill_rect(im, (y * 37) % 150, y, (y * 37) % 150 + 24, y + 1, {1, 1, 1, 0.35f});
  paint::fill_circle(im, {80, 18}, 62, {0.93f, 0.85f, 0.6f, 1});
  paint::fill_circle(im, {80, 14}, 56, {0.3f, 0.68f, 0.25f, 1});
  paint::fill_rect(im, 0, 0, W, 30, {0.1f, 0.7f, 0.72f, 1});
  // A lighthouse, white with a red band, its lamp lit.
  paint::fill_rect(im, 120, 60, 130, 104, {0.97f, 0.97f, 0.97f, 1});
  paint::fill_rect(im, 120, 80, 130, 88, {0.85f, 0.15f, 0.12f, 1});
  paint::fill_circle(im, {125, 108}, 5, {1, 0.95f, 0.5f, 1});
  // A palm.
  const Vec4 trunk{0.5f, 0.35f, 0.2f, 1}, leaf{0.12f, 0.5f, 0.18f, 1};
  paint::line(im, {50, 62}, {56, 100}, 4, trunk);
  for (float a : {0.3f, 1.2f, 2.0f, 2.8f})
    paint::line(im, {56, 100}, {56 + 20 * std::cos(a), 100 + 8 * std::sin(a) - 4}, 4, leaf);
  // The pier.
  paint::fill_rect(im, 140, 44, 190, 48, {0.45f, 0.32f, 0.2f, 1});
}

void meadow(Image2D& im) {
  sky(im, {0.95f, 0.9f, 0.8f, 1}, {0.45f, 0.65f, 0.9f, 1});
  paint::fill_circle(im, {40, 112}, 9, {1, 0.97f, 0.85f, 1});
  hills(im, 76, 10, 0.03f, 1.0f, {0.42f, 0.66f, 0.3f, 1});
  hills(im, 58, 8, 0.045f, 3.0f, {0.34f, 0.6f, 0.24f, 1});
  // A barn.
  paint::fill_rect(im, 120, 58, 160, 84, {0.7f, 0.16f, 0.12f, 1});
  paint::triangle(im, {116, 84}, {164, 84}, {140, 100}, {0.45f, 0.12f, 0.1f, 1});
  paint::fill_rect(im, 134, 58, 146, 74, {0.95f, 0.92f, 0.85f, 1});
  tree(im, 30, 62, 16);
  tree(im, 96, 66, 12);
  tree(im, 176, 64, 14);
  // A fence line.
  for (int x = 4; x < W; x += 14) paint::fill_rect(im, x, 36, x + 2, 50, {0.9f, 0.85f, 0.75f, 1});
  paint::fill_rect(im, 0, 44, W, 46, {0.9f, 0.85f, 0.75f, 1});
  gate(im, 60, 42, 30, 26, {1, 0.5f, 0.1f, 1});
}

void playground(Image2D& im) {
  sky(im, {0.82f, 0.84f, 0.86f, 1}, {0.62f, 0.66f, 0.72f, 1});
  paint::fill_rect(im, 0, 0, W, 70, {0.36f, 0.6f, 0.3f, 1});
  paint::fill_rect(im, 0, 0, W, 34, {0.32f, 0.33f, 0.35f, 1});
  // Swings.
  const Vec4 steel{0.3f, 0.45f, 0.75f, 1};
  paint::line(im, {20, 50}, {40, 100}, 4, steel);
  paint::line(im, {60, 50}, {40, 100}, 4, steel);
  paint::line(im, {40, 100}, {120, 100}, 4, steel);
  paint::line(im, {120, 100}, {100, 50}, 4, steel);
  paint::line(im, {120, 100}, {140, 50}, 4, steel);
  for (float x : {64.0f, 94.0f}) {
    paint::line(im, {x, 100}, {x, 64}, 1.5f, {0.2f, 0.2f, 0.2f, 1});
    paint::line(im, {x + 10, 100}, {x + 10, 64}, 1.5f, {0.2f, 0.2f, 0.2f, 1});
    paint::fill_rect(im, static_cast<int>(x) - 2, 61, static_cast<int>(x) + 13, 65,
                     {0.9f, 0.3f, 0.2f, 1});
  }
  // A slide.
  paint::line(im, {160, 50}, {160, 92}, 4, {0.95f, 0.8f, 0.1f, 1});
  paint::line(im, {160, 90}, {186, 54}, 6, {0.95f, 0.3f, 0.2f, 1});
  // A bench.
  paint::fill_rect(im, 130, 40, 160, 44, {0.5f, 0.33f, 0.2f, 1});
}

void carpark(Image2D& im) {
  sky(im, {0.95f, 0.55f, 0.35f, 1}, {0.18f, 0.14f, 0.35f, 1});
  paint::fill_rect(im, 0, 0, W, 72, {0.25f, 0.25f, 0.27f, 1});
  for (int x = 10; x < W; x += 30)
    paint::line(im, {float(x), 30}, {float(x + 8), 66}, 2, {0.92f, 0.92f, 0.85f, 1});
  const Vec4 cars[] = {{0.85f, 0.15f, 0.15f, 1},
                       {0.2f, 0.4f, 0.85f, 1},
                       {0.95f, 0.85f, 0.2f, 1},
                       {0.9f, 0.9f, 0.92f, 1},
                       {0.2f, 0.65f, 0.3f, 1}};
  for (int i = 0; i < 5; ++i) {
    const int x = 16 + i * 34;
    paint::fill_rect(im, x, 40, x + 22, 52, cars[i]);
    paint::fill_rect(im, x + 4, 52, x + 18, 58, Vec4{Vec3{cars[i]} * 0.7f, 1});
  }
  // Lamp posts glowing at dusk.
  for (float x : {30.0f, 100.0f, 170.0f}) {
    paint::fill_circle(im, {x, 104}, 14, {1, 0.85f, 0.5f, 0.25f});
    paint::line(im, {x, 60}, {x, 104}, 3, {0.15f, 0.15f, 0.17f, 1});
    paint::fill_circle(im, {x, 104}, 4, {1, 0.92f, 0.65f, 1});
  }
}

void twotowers(Image2D& im) {
  sky(im, {0.98f, 0.7f, 0.45f, 1}, {0.25f, 0.35f, 0.6f, 1});
  for (int x = 0; x < W; x += 22)
    paint::fill_rect(im, x, 0, x + 20, 40 + (x * 13) % 22, {0.3f, 0.32f, 0.4f, 1});
  for (int x0 : {50, 112}) {
    paint::fill_rect(im, x0, 20, x0 + 28, 132, {0.4f, 0.45f, 0.55f, 1});
    for (int y = 28; y < 128; y += 8)
      paint::fill_rect(im, x0 + 3, y, x0 + 25, y + 3, {0.95f, 0.85f, 0.55f, 1});
  }
  paint::fill_rect(im, 0, 0, W, 24, {0.55f, 0.55f, 0.55f, 1});
  gate(im, 84, 50, 22, 22, {1, 0.5f, 0.1f, 1});
}

void generator(Image2D& im) {
  sky(im, {0.95f, 0.9f, 0.8f, 1}, {0.45f, 0.65f, 0.9f, 1});
  paint::fill_rect(im, 0, 0, W, 80, {0.38f, 0.64f, 0.28f, 1});
  // Gates receding, a course waiting to be flown.
  gate(im, 20, 36, 44, 38, kAccent);
  gate(im, 96, 60, 26, 22, kAccent);
  gate(im, 146, 72, 14, 12, kAccent);
  tree(im, 80, 52, 10);
  tree(im, 176, 60, 9);
  for (float x : {70.0f, 128.0f}) paint::triangle(im, {x - 4, 34}, {x + 4, 34}, {x, 46}, kAccent);
  // The seed.
  paint::fill_rect(im, 118, 104, 186, 128, {0, 0, 0, 0.5f});
  text(im, 124, 110, "SEED", 2, kWhite);
}

// A key cap with its letter.
void key_cap(Image2D& im, int x, int y, std::string_view label, bool lit) {
  const Vec4 face = lit ? Vec4{0.95f, 0.6f, 0.2f, 1} : Vec4{0.85f, 0.88f, 0.92f, 1};
  paint::fill_rect(im, x, y - 3, x + 34, y + 31, {0, 0, 0, 0.5f});
  paint::fill_rect(im, x, y, x + 34, y + 34, face);
  paint::outline_rect(im, x, y, x + 34, y + 34, 2, {1, 1, 1, 0.5f});
  text_centered(im, x + 17, y + 10, label, 2, {0.08f, 0.1f, 0.14f, 1});
}

// A stick gimbal with the two controls it carries.
void stick(Image2D& im, float cx, float cy, std::string_view vertical, std::string_view horizontal,
           bool throttle) {
  paint::fill_circle(im, {cx, cy}, 44, {1, 1, 1, 0.12f});
  paint::ring(im, {cx, cy}, 44, 3, kSoftWhite);
  paint::arrow(im, {cx, cy}, {cx, cy + 36}, 3, kCyan);
  paint::arrow(im, {cx, cy}, {cx, cy - 36}, 3, kCyan);
  paint::arrow(im, {cx, cy}, {cx + 36, cy}, 3, kAccent);
  paint::arrow(im, {cx, cy}, {cx - 36, cy}, 3, kAccent);
  paint::fill_circle(im, {cx, throttle ? cy - 30 : cy}, 10, kWhite);
  text_centered(im, static_cast<int>(cx), static_cast<int>(cy + 52), vertical, 2, kCyan);
  text_centered(im, static_cast<int>(cx), static_cast<int>(cy - 66), horizontal, 2, kAccent);
}

void card(Image2D& im, int x, int y, int w, int h, std::string_view title) {
  paint::fill_rect(im, x, y, x + w, y + h, kCard);
  paint::fill_rect(im, x, y + h - 30, x + w, y + h, {0.2f, 0.25f, 0.34f, 1});
  text_centered(im, x + w / 2, y + h - 22, title, 2, kWhite);
}

}  // namespace

void paint_logo(Image2D& im) {
  im.reset(kPanelWidth, kPanelHeight, Vec4{0});
  const int base = kPanelHeight - 150;
  paint::fill_rect(im, 140, base + 10, 660, base + 142, {0.05f, 0.07f, 0.1f, 0.55f});
  // The quad from above: an X frame, four props, a lens at the front.
  const Vec2 c{230, static_cast<float>(base + 78)};
  const Vec4 carbon{0.15f, 0.16f, 0.18f, 1};
  for (Vec2 d : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) {
    paint::line(im, c, c + d * 36.0f, 8, carbon);
    paint::fill_circle(im, c + d * 36.0f, 24, {0.7f, 0.85f, 1, 0.25f});
    paint::ring(im, c + d * 36.0f, 24, 2, {0.8f, 0.9f, 1, 0.8f});
    paint::fill_circle(im, c + d * 36.0f, 6, {0.1f, 0.1f, 0.1f, 1});
  }
  paint::fill_rect(im, static_cast<int>(c.x) - 12, static_cast<int>(c.y) - 18,
                   static_cast<int>(c.x) + 12, static_cast<int>(c.y) + 18, {0.2f, 0.2f, 0.24f, 1});
  paint::fill_circle(im, {c.x, c.y + 14}, 5, kAccent);
  // Shadowed title, then the tagline.
  text(im, 304, base + 60, "UPTILT", 10, {0, 0, 0, 0.6f});
  text(im, 300, base + 64, "UPTILT", 10, kWhite);
  text(im, 304, base + 28, "FPV RACING QUAD SIMULATOR", 2, kAccent);
}

void paint_help(Image2D& im) {
  im.reset(kPanelWidth, kPanelHeight, kPanel);
  paint::outline_rect(im, 0, 0, kPanelWidth, kPanelHeight, 3, kAccent);
  text_centered(im, kPanelWidth / 2, 518, "HOW TO FLY", 4, kWhite);

  // Keyboard.
  card(im, 15, 190, 250, 310, "KEYBOARD");
  key_cap(im, 60, 420, "W", true);
  key_cap(im, 22, 382, "A", false);
  key_cap(im, 60, 382, "S", true);
  key_cap(im, 98, 382, "D", false);
  key_cap(im, 186, 420, "^", false);
  key_cap(im, 148, 382, "<", false);
  key_cap(im, 186, 382, "_", false);
  key_cap(im, 224 - 2, 382, ">", false);
  const char* const keyboard[] = {"W / S  THROTTLE",  "  (STAYS PUT)",  "A / D  YAW",
                                  "^ / _  PITCH",     "< / >  ROLL",    "",
                                  "PICK IT WITH THE", "KEYBOARD BUTTON"};
  int y = 346;
  for (const char* line : keyboard) {
    text(im, 30, y, line, 2, kSoftWhite);
    y -= 19;
  }

  // Touch sticks, mode 2.
  card(im, 275, 190, 250, 310, "TOUCH STICKS");
  stick(im, 338, 370, "THROTTLE", "YAW", true);
  stick(im, 462, 370, "PITCH", "ROLL", false);
  text_centered(im, 400, 270, "TOUCH MODE 2", 2, kSoftWhite);
  text_centered(im, 400, 248, "THROTTLE STAYS,", 2, kSoftWhite);
  text_centered(im, 400, 229, "THE OTHER STICK", 2, kSoftWhite);
  text_centered(im, 400, 210, "SPRINGS BACK", 2, kSoftWhite);

  // USB controller or radio transmitter.
  card(im, 535, 190, 250, 310, "USB CONTROLLER");
  paint::fill_rect(im, 570, 360, 750, 450, {0.25f, 0.28f, 0.34f, 1});
  paint::outline_rect(im, 570, 360, 750, 450, 2, kSoftWhite);
  paint::line(im, {600, 450}, {590, 470}, 3, kSoftWhite);  // antenna
  for (float x : {615.0f, 705.0f}) {
    paint::ring(im, {x, 405}, 26, 3, kSoftWhite);
    paint::line(im, {x, 405}, {x + 8, 420}, 5, kCyan);
    paint::fill_circle(im, {x + 8, 420}, 5, kWhite);
  }
  const char* const usb[] = {"1 PLUG IT IN",    "2 CONTROLLER SETUP", "  MOVE EACH STICK",
                             "3 THROTTLE ZERO", "  BOTTOM OR CENTER", "4 DEAD ZONE IF",
                             "  IT DRIFTS"};
  y = 334;
  for (const char* line : usb) {
    text(im, 548, y, line, 2, kSoftWhite);
    y -= 19;
  }

  // The touch modes, what else the game has, and the flight keys.
  paint::fill_rect(im, 15, 12, 785, 178, kCard);
  text(im, 30, 158, "TOUCH MODES   LEFT STICK / RIGHT STICK", 2, kWhite);
  text(im, 30, 139, "1 PITCH+YAW / THROTTLE+ROLL   2 THROTTLE+YAW / PITCH+ROLL", 2, kSoftWhite);
  text(im, 30, 120, "3 PITCH+ROLL / THROTTLE+YAW   4 THROTTLE+ROLL / PITCH+YAW", 2, kSoftWhite);
  text(im, 30, 98, "REPLAYS (--REPLAY), PERSONAL BESTS RACED AS A GHOST", 2, kCyan);
  text(im, 30, 79, "SHARE CODES: CODE ON THE FLIGHT SCREEN, UPTILT --CODE", 2, kCyan);
  text(im, 30, 60, "BUILT-IN PILOT: UPTILT --DEMO, OR LEAVE THE MENU A MINUTE", 2, kCyan);
  text(im, 30, 40, "L: SELF-LEVELING, ACRO, 3D    C: CAMERA    T: RACE", 2, kAccent);
  text(im, 30, 21, "P: PAUSE    R: RESET    V: HIDE BUTTONS    ESC: MENU", 2, kAccent);
}

void paint_loading(Image2D& im) {
  im.reset(W, H, {0.05f, 0.07f, 0.1f, 1});
  paint::outline_rect(im, 0, 0, W, H, 3, kAccent);
  // A ring of dots fading round, like a spinning prop.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    paint::fill_circle(im, {W / 2.0f + 20 * std::cos(a), 98 + 20 * std::sin(a)}, 5,
                       {1, 1, 1, 0.2f + 0.1f * static_cast<float>(i)});
  }
  text_centered(im, W / 2, 46, "LOADING", 3, kWhite);
}

void paint_backdrop(Image2D& im) {
  constexpr int kRows = 256;
  im.reset(8, kRows, Vec4{0});
  paint::vertical_gradient(im, 0, 0, 8, kRows / 2, {0.05f, 0.06f, 0.09f, 1},
                           {0.1f, 0.13f, 0.2f, 1});
  paint::vertical_gradient(im, 0, kRows / 2, 8, kRows, {0.1f, 0.13f, 0.2f, 1},
                           {0.04f, 0.05f, 0.08f, 1});
}

bool paint_preview(Image2D& im, std::string_view scenery) {
  using Painter = void (*)(Image2D&);
  struct Entry {
    std::string_view id;
    Painter painter;
  };
  static constexpr Entry kPreviews[] = {
      {"desert", desert},         {"island", island},   {"meadow", meadow},
      {"playground", playground}, {"carpark", carpark}, {"twotowers", twotowers},
      {"generator", generator},
  };
  for (const Entry& e : kPreviews) {
    if (e.id != scenery) continue;
    im.reset(W, H, Vec4{0, 0, 0, 1});
    e.painter(im);
    label_band(im);
    return true;
  }
  return false;
}

std::shared_ptr<Image2D> make(std::string_view name) {
  auto image = std::make_shared<Image2D>();
  if (name == "logo")
    paint_logo(*image);
  else if (name == "help")
    paint_help(*image);
  else if (name == "loading")
    paint_loading(*image);
  else if (name == "backdrop")
    paint_backdrop(*image);
  else if (!name.starts_with("preview_") || !paint_preview(*image, name.substr(8)))
    return nullptr;
  image->apply();
  return image;
}

}  // namespace uptilt::menu_pictures
