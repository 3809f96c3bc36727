// uptilt_icon: draws the game's icon, a racing quad seen from above inside a race gate, as
// an SVG and as PNGs of the usual desktop sizes. One table of shapes feeds both, so the
// bitmaps and the vector file cannot drift apart.
//
//   uptilt_icon OUTDIR SIZE…
// writes OUTDIR/uptilt.svg and OUTDIR/uptilt_SIZE.png for each SIZE (16 … 1024).

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drawing units: a 256 × 256 square, y down, as in the SVG.
constexpr float kCanvas = 256;
constexpr float kCentre = 128;
constexpr float kQuadTurn = -18;  // degrees; a quad on its way somewhere

struct Colour {
  float r, g, b, a;
};

constexpr Colour hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

enum class Kind { rounded_rect, rounded_frame, circle, ring, capsule };

struct Shape {
  Kind kind;
  // rounded_rect, rounded_frame: centre, half size, corner radius, line width (frame).
  // circle, ring: centre, radius, line width (ring). capsule: two ends and a radius.
  float x0, y0, x1, y1, radius, width;
  Colour fill;
  bool on_quad;           // turned with the quad about the centre
  bool gradient = false;  // the sky: kSkyTop at the top, kSkyBottom at the bottom
};

constexpr Colour kSkyTop = hex(0x16305c);
constexpr Colour kSkyBottom = hex(0x3f8fd8);
constexpr Colour kGate = hex(0xff7a1a);
constexpr Colour kCarbon = hex(0x1c1d22);
constexpr Colour kMotor = hex(0x3b3d46);
constexpr Colour kBell = hex(0xc9ccd6);
constexpr Colour kProp = hex(0xffffff, 0.28f);
constexpr Colour kPropTip = hex(0xffffff, 0.65f);
constexpr Colour kBattery = hex(0xf4c430);
constexpr Colour kLens = hex(0x56c8ff);
constexpr Colour kLed = hex(0xff2f7a);

constexpr float kArm = 60;  // motor offset along x and y from the centre

std::vector<Shape> icon_shapes() {
  std::vector<Shape> s;
  s.push_back({Kind::rounded_rect, kCentre, kCentre, 120, 120, 46, 0, kSkyTop, false, true});
  s.push_back({Kind::rounded_frame, kCentre, kCentre, 96, 96, 30, 15, kGate, false});
  for (float dx : {-kArm, kArm})
    for (float dy : {-kArm, kArm})
      s.push_back(
          {Kind::capsule, kCentre, kCentre, kCentre + dx, kCentre + dy, 9, 0, kCarbon, true});
  s.push_back({Kind::rounded_rect, kCentre, kCentre, 25, 40, 11, 0, kCarbon, true});
  s.push_back({Kind::rounded_rect, kCentre, kCentre + 6, 16, 22, 5, 0, kBattery, true});
  s.push_back({Kind::circle, kCentre, kCentre - 30, 0, 0, 8, 0, kLens, true});
  s.push_back({Kind::rounded_rect, kCentre, kCentre + 36, 15, 3.5f, 3.5f, 0, kLed, true});
  for (float dx : {-kArm, kArm})
    for (float dy : {-kArm, kArm}) {
      const float x = kCentre + dx, y = kCentre + dy;
      s.push_back({Kind::circle, x, y, 0, 0, 38, 0, kProp, true});
      s.push_back({Kind::ring, x, y, 0, 0, 36, 4, kPropTip, true});
      s.push_back({Kind::circle, x, y, 0, 0, 12, 0, kMotor, true});
      s.push_back({Kind::circle, x, y, 0, 0, 5, 0, kBell, true});
    }
  return s;
}

float rounded_rect_distance(const Shape& s, float x, float y) {
  const float qx = std::abs(x - s.x0) - s.x1 + s.radius;
  const float qy = std::abs(y - s.y0) - s.y1 + s.radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - s.radius;
}

float capsule_distance(const Shape& s, float x, float y) {
  const float ax = x - s.x0, ay = y - s.y0, bx = s.x1 - s.x0, by = s.y1 - s.y0;
  const float t = std::clamp((ax * bx + ay * by) / (bx * bx + by * by), 0.0f, 1.0f);
  return std::hypot(ax - t * bx, ay - t * by) - s.radius;
}

bool inside(const Shape& s, float x, float y) {
  if (s.on_quad) {
    // The SVG turns the group by kQuadTurn; undo that turn on the sample instead.
    const float a = -kQuadTurn * 3.14159265f / 180, c = std::cos(a), n = std::sin(a);
    const float dx = x - kCentre, dy = y - kCentre;
    x = kCentre + c * dx - n * dy;
    y = kCentre + n * dx + c * dy;
  }
  switch (s.kind) {
    case Kind::rounded_rect:
      return rounded_rect_distance(s, x, y) <= 0;
    case Kind::rounded_frame:
      return std::abs(rounded_rect_distance(s, x, y)) <= s.width / 2;
    case Kind::circle:
      return std::hypot(x - s.x0, y - s.y0) <= s.radius;
    case Kind::ring:
      return std::abs(std::hypot(x - s.x0, y - s.y0) - s.radius) <= s.width / 2;
    case Kind::capsule:
      return capsule_distance(s, x, y) <= 0;
  }
  return false;
}

Colour colour_at(const Shape& s, float y) {
  if (!s.gradient) return s.fill;
  const float t = std::clamp((y - (s.y0 - s.y1)) / (2 * s.y1), 0.0f, 1.0f);
  return {kSkyTop.r + t * (kSkyBottom.r - kSkyTop.r), kSkyTop.g + t * (kSkyBottom.g - kSkyTop.g),
          kSkyTop.b + t * (kSkyBottom.b - kSkyTop.b), 1};
}

// Straight-alpha RGBA, rows from the top. Each pixel averages n × n samples, each sample the
// shapes painted over each other in order.
std::vector<unsigned char> rasterise(const std::vector<Shape>& shapes, int size) {
  const int n = size <= 64 ? 8 : 4;
  std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
  const float unit = kCanvas / static_cast<float>(size * n);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      std::array<float, 4> sum{};  // premultiplied
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const float x = (static_cast<float>(px * n + sx) + 0.5f) * unit;
          const float y = (static_cast<float>(py * n + sy) + 0.5f) * unit;
          std::array<float, 4> c{};
          for (const Shape& s : shapes) {
            if (!inside(s, x, y)) continue;
            const Colour f = colour_at(s, y);
            for (int i = 0; i < 3; ++i) c[i] = (&f.r)[i] * f.a + c[i] * (1 - f.a);
            c[3] = f.a + c[3] * (1 - f.a);
          }
          for (int i = 0; i < 4; ++i) sum[i] += c[i];
        }
      unsigned char* p = &out[(static_cast<size_t>(py) * size + px) * 4];
      const float alpha = sum[3] / static_cast<float>(n * n);
      for (int i = 0; i < 3; ++i) {
        const float straight = sum[3] > 0 ? sum[i] / sum[3] : 0;
        p[i] = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
      }
      p[3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
  return out;
}

std::string svg_colour(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

std::string svg_number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

std::string svg_shape(const Shape& s) {
  const auto num = svg_number;
  const std::string opacity = s.fill.a < 1 ? num(s.fill.a) : "";
  const std::string fill = s.gradient ? "url(#sky)" : svg_colour(s.fill);
  const std::string fill_attrs =
      " fill=\"" + fill + "\"" + (opacity.empty() ? "" : " fill-opacity=\"" + opacity + "\"");
  const std::string stroke_attrs = " fill=\"none\" stroke=\"" + svg_colour(s.fill) +
                                   "\" stroke-width=\"" + num(s.width) + "\"" +
                                   (opacity.empty() ? "" : " stroke-opacity=\"" + opacity + "\"");
  switch (s.kind) {
    case Kind::rounded_rect:
    case Kind::rounded_frame: {
      const bool frame = s.kind == Kind::rounded_frame;
      return "<rect x=\"" + num(s.x0 - s.x1) + "\" y=\"" + num(s.y0 - s.y1) + "\" width=\"" +
             num(2 * s.x1) + "\" height=\"" + num(2 * s.y1) + "\" rx=\"" + num(s.radius) + "\"" +
             (frame ? stroke_attrs : fill_attrs) + "/>";
    }
    case Kind::circle:
    case Kind::ring:
      return "<circle cx=\"" + num(s.x0) + "\" cy=\"" + num(s.y0) + "\" r=\"" + num(s.radius) +
             "\"" + (s.kind == Kind::ring ? stroke_attrs : fill_attrs) + "/>";
    case Kind::capsule:
      return "<line x1=\"" + num(s.x0) + "\" y1=\"" + num(s.y0) + "\" x2=\"" + num(s.x1) +
             "\" y2=\"" + num(s.y1) + "\" stroke=\"" + svg_colour(s.fill) + "\" stroke-width=\"" +
             num(2 * s.radius) + "\" stroke-linecap=\"round\"/>";
  }
  return "";
}

std::string svg(const std::vector<Shape>& shapes) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n"
      "<title>Uptilt</title>\n"
      "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"8\" x2=\"0\" y2=\"248\" "
      "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"" +
      svg_colour(kSkyTop) + "\"/><stop offset=\"1\" stop-color=\"" + svg_colour(kSkyBottom) +
      "\"/></linearGradient></defs>\n";
  bool in_group = false;
  for (const Shape& s : shapes) {
    if (s.on_quad != in_group) {
      out += s.on_quad ? "<g transform=\"rotate(" + svg_number(kQuadTurn) + " 128 128)\">\n"
                       : "</g>\n";
      in_group = s.on_quad;
    }
    out += svg_shape(s) + "\n";
  }
  if (in_group) out += "</g>\n";
  return out + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: uptilt_icon OUTDIR SIZE...\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Shape> shapes = icon_shapes();
  {
    std::ofstream out(dir + "/uptilt.svg");
    out << svg(shapes);
    if (!out.flush()) {
      std::fprintf(stderr, "uptilt_icon: cannot write %s/uptilt.svg\n", dir.c_str());
      return 1;
    }
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "uptilt_icon: a size is 16 to 1024 pixels, not \"%s\"\n", argv[i]);
      return 2;
    }
    const std::string path = dir + "/uptilt_" + std::to_string(size) + ".png";
    const std::vector<unsigned char> pixels = rasterise(shapes, size);
    if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "uptilt_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
