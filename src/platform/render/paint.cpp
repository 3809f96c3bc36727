#include "platform/render/paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/image2d.h"

namespace uptilt::paint {

namespace {

// Seven rows of five bits, top row first, bit 4 the leftmost column.
using Glyph = std::array<uint8_t, 7>;

struct GlyphEntry {
  char c;
  Glyph rows;
};

constexpr GlyphEntry kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'^', {0x04, 0x0E, 0x15, 0x04, 0x04, 0x04, 0x00}},
    {'_', {0x00, 0x04, 0x04, 0x04, 0x15, 0x0E, 0x04}},
    {'<', {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00}},
    {'>', {0x00, 0x04, 0x02, 0x1F, 0x02, 0x04, 0x00}},
};

const Glyph* glyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const GlyphEntry& g : kFont)
    if (g.c == c) return &g.rows;
  return nullptr;
}

constexpr int kAdvance = 6;  // five columns and one blank

// Coverage 0 … 1 of a pixel whose centre lies `d` inside an edge (d < 0 outside).
float coverage(float d) {
  return std::clamp(d + 0.5f, 0.0f, 1.0f);
}

Vec2 centre_of(int x, int y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// Blends `rgba` over every pixel of the box lo … hi (widened by the soft edge) by the coverage
// of `inside`, the signed distance of a point from the shape's edge (positive inside).
template <class SignedDistance>
void cover(Image2D& image, Vec2 lo, Vec2 hi, Vec4 rgba, SignedDistance inside) {
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - 1)));
  const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(hi.x + 1)));
  const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(hi.y + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float c = coverage(inside(centre_of(x, y)));
      if (c > 0) blend(image, x, y, Vec4{Vec3{rgba}, rgba.w * c});
    }
}

}  // namespace

void blend(Image2D& image, int x, int y, Vec4 rgba) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  const Vec4 under = image.get_pixel(x, y);
  const float a = std::clamp(rgba.w, 0.0f, 1.0f);
  const Vec3 c = glm::mix(Vec3{under}, Vec3{rgba}, a);
  image.set_pixel(x, y, Vec4{c, under.w + (1 - under.w) * a});
}

void fill_rect(Image2D& image, int x0, int y0, int x1, int y1, Vec4 rgba) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width());
  y1 = std::min(y1, image.height());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) blend(image, x, y, rgba);
}

void outline_rect(Image2D& image, int x0, int y0, int x1, int y1, int width, Vec4 rgba) {
  fill_rect(image, x0, y0, x1, y0 + width, rgba);
  fill_rect(image, x0, y1 - width, x1, y1, rgba);
  fill_rect(image, x0, y0 + width, x0 + width, y1 - width, rgba);
  fill_rect(image, x1 - width, y0 + width, x1, y1 - width, rgba);
}

void vertical_gradient(Image2D& image, int x0, int y0, int x1, int y1, Vec4 bottom, Vec4 top) {
  const float rows = static_cast<float>(std::max(1, y1 - y0 - 1));
  for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y) {
    const Vec4 c = glm::mix(bottom, top, static_cast<float>(y - y0) / rows);
    fill_rect(image, x0, y, x1, y + 1, c);
  }
}

void rounded_rect(Image2D& image, Vec2 lo, Vec2 hi, float radius, Vec4 rgba) {
  const Vec2 mid = (lo + hi) * 0.5f;
  const Vec2 half = (hi - lo) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // The distance to a box shrunk by the radius, less the radius.
  cover(image, lo, hi, rgba, [&](Vec2 p) {
    const Vec2 q = glm::abs(p - mid) - (half - radius);
    const float outside = glm::length(glm::max(q, Vec2{0}));
    return radius - outside - std::min(std::max(q.x, q.y), 0.0f);
  });
}

void fill_circle(Image2D& image, Vec2 centre, float radius, Vec4 rgba) {
  cover(image, centre - radius, centre + radius, rgba,
        [&](Vec2 p) { return radius - glm::length(p - centre); });
}

void ring(Image2D& image, Vec2 centre, float radius, float width, Vec4 rgba) {
  const float outer = radius + width / 2;
  cover(image, centre - outer, centre + outer, rgba,
        [&](Vec2 p) { return width / 2 - std::abs(glm::length(p - centre) - radius); });
}

void line(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba) {
  const float half = width / 2;
  const Vec2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  cover(image, glm::min(a, b) - half, glm::max(a, b) + half, rgba, [&](Vec2 p) {
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return half - glm::length(p - (a + ab * t));
  });
}

void triangle(Image2D& image, Vec2 a, Vec2 b, Vec2 c, Vec4 rgba) {
  const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
  const int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
  const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
  const int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
  auto edge = [](Vec2 p, Vec2 q, Vec2 r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const float area = edge(a, b, c);
  if (std::abs(area) < 1e-6f) return;
  for (int y = std::max(y0, 0); y <= std::min(y1, image.height() - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x) {
      const Vec2 p = centre_of(x, y);
      // Divided by the area, all three are positive inside for either winding.
      const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) blend(image, x, y, rgba);
    }
}

void arrow(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba) {
  const Vec2 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-3f) return;
  const Vec2 u = d / len;
  const Vec2 n{-u.y, u.x};
  const float head = std::min(len * 0.5f, width * 3.5f);
  // At least about three shafts wide, so that a short thick arrow still reads as one.
  const float spread = std::max(head * 0.6f, width * 1.6f);
  line(image, a, b - u * head * 0.8f, width, rgba);
  triangle(image, b, b - u * head + n * spread, b - u * head - n * spread, rgba);
}

int text(Image2D& image, int x, int y, std::string_view s, int scale, Vec4 rgba) {
  for (char c : s) {
    if (const Glyph* g = glyph(c))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if ((*g)[static_cast<size_t>(row)] & (0x10 >> col))
            fill_rect(image, x + col * scale, y + (6 - row) * scale, x + (col + 1) * scale,
                      y + (7 - row) * scale, rgba);
    x += kAdvance * scale;
  }
  return x;
}

int text_width(std::string_view s, int scale) {
  return s.empty() ? 0 : (static_cast<int>(s.size()) * kAdvance - 1) * scale;
}

void text_centered(Image2D& image, int cx, int y, std::string_view s, int scale, Vec4 rgba) {
  text(image, cx - text_width(s, scale) / 2, y, s, scale, rgba);
}

}  // namespace uptilt::paint
