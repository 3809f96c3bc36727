// The quality presets, the sky drawn from the sun, the texture names, and 2D images.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/render/gl/atmosphere.h"
#include "platform/render/gl/detail_textures.h"
#include "platform/render/gl/quality.h"
#include "platform/render/gl/textures.h"
#include "platform/render/image2d.h"

namespace uptilt::gl {
namespace {

class QualityOn : public testing::TestWithParam<bool> {};  // software renderer or not

TEST_P(QualityOn, EachLevelCostsAtLeastWhatTheOneBelowDoes) {
  const bool software = GetParam();
  for (int level = 1; level <= 5; ++level) {
    const QualitySettings lo = quality_settings(level - 1, software);
    const QualitySettings hi = quality_settings(level, software);
    EXPECT_EQ(hi.level, level);
    EXPECT_GE(hi.msaa_samples, lo.msaa_samples) << level;
    EXPECT_GE(hi.shadow_map_size, lo.shadow_map_size) << level;
    EXPECT_GT(hi.draw_distance, lo.draw_distance) << level;
    EXPECT_LE(hi.terrain_stride, lo.terrain_stride) << level;
    EXPECT_GE(hi.blur_samples, lo.blur_samples) << level;
    EXPECT_LE(hi.baked_sky, lo.baked_sky) << level;
  }
  EXPECT_EQ(quality_settings(-3, software).level, 0);
  EXPECT_EQ(quality_settings(9, software).level, 5);
}

TEST_P(QualityOn, ShadowsAndTheLiveSkyStartAtThree) {
  for (int level = 0; level <= 5; ++level) {
    const QualitySettings q = quality_settings(level, GetParam());
    EXPECT_EQ(q.shadow_map_size > 0, level >= 3) << level;
    EXPECT_EQ(q.shadow_taps > 0, level >= 3) << level;
    EXPECT_EQ(q.baked_sky, level < 3) << level;
  }
  EXPECT_EQ(quality_settings(0, GetParam()).msaa_samples, 0);
}

INSTANTIATE_TEST_SUITE_P(GpuAndSoftware, QualityOn, testing::Bool());

// Multisampling costs a software renderer as much as the scene: none there below level 3, and
// a GPU gets it from level 1.
TEST(Quality, MultisamplingBelowThreeOnlyOnAGpu) {
  for (int level = 0; level <= 5; ++level) {
    EXPECT_EQ(quality_settings(level, true).msaa_samples > 0, level >= 3) << level;
    EXPECT_EQ(quality_settings(level, false).msaa_samples > 0, level >= 1) << level;
  }
}

TEST(Quality, SoftwareRenderersAreToldByName) {
  EXPECT_TRUE(is_software_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(is_software_renderer("softpipe"));
  EXPECT_TRUE(is_software_renderer("Google SwiftShader"));
  EXPECT_FALSE(is_software_renderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(is_software_renderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(is_software_renderer(""));
}

float brightness(Vec3 c) {
  return c.x + c.y + c.z;
}

const Vec3 kAfternoon = glm::normalize(Vec3{-0.3f, -0.77f, 0.55f});  // shining down at 50°

TEST(Atmosphere, SunDirectionPointsBackAlongTheRays) {
  const Atmosphere a = atmosphere_from_light(true, kAfternoon * 3.0f, Vec3{1}, 1);
  EXPECT_NEAR(glm::length(a.sun_dir + kAfternoon), 0, 1e-5);
  // A blue day: the zenith deeper blue than the horizon, both bluer than red.
  EXPECT_GT(a.zenith.z, a.zenith.x + 0.3f);
  EXPECT_GT(brightness(a.horizon), brightness(a.zenith));
  EXPECT_GT(a.haze_per_metre, 0);
}

TEST(Atmosphere, DimmedSunDarkensTheSkyAndTheLight) {
  const Atmosphere day = atmosphere_from_light(true, kAfternoon, Vec3{1}, 1);
  const Atmosphere dim = atmosphere_from_light(true, kAfternoon, Vec3{1}, 0.2f);
  EXPECT_LT(brightness(dim.horizon), brightness(day.horizon) * 0.7f);
  EXPECT_LT(brightness(dim.sun_color), brightness(day.sun_color) * 0.3f);
  EXPECT_LT(brightness(dim.ambient_sky), brightness(day.ambient_sky));
  const Atmosphere off = atmosphere_from_light(true, kAfternoon, Vec3{1}, 0);
  EXPECT_EQ(off.sun_color, Vec3(0));
}

TEST(Atmosphere, LowSunWarmsTheHorizon) {
  const Atmosphere noon = atmosphere_from_light(true, kAfternoon, Vec3{1}, 1);
  const Atmosphere dusk =
      atmosphere_from_light(true, glm::normalize(Vec3{0, -0.05f, 1}), Vec3{1, 0.8f, 0.6f}, 1);
  EXPECT_GT(dusk.horizon.x - dusk.horizon.z, noon.horizon.x - noon.horizon.z + 0.2f);
}

TEST(Atmosphere, WithoutALightTheSceneIsStillLit) {
  const Atmosphere a = atmosphere_from_light(false, Vec3{0}, Vec3{0}, 0);
  EXPECT_GT(brightness(a.ambient_sky), 1.5f);
  EXPECT_NEAR(glm::length(a.sun_dir), 1, 1e-5);
}

TEST(Textures, NamesAreUniqueAndRoundTrip) {
  std::set<std::string_view> names;
  std::set<int> ids;
  for (const TextureName& t : texture_names()) {
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_TRUE(ids.insert(static_cast<int>(t.id)).second) << t.name;
    EXPECT_EQ(texture_from_name(t.name), t.id);
  }
  // The names the scenes already use.
  for (const char* used : {"carbon", "glow", "leaves", "water", "planks", "stripes"})
    EXPECT_NE(texture_from_name(used), TextureId::none) << used;
  EXPECT_EQ(texture_from_name(""), TextureId::none);
  EXPECT_EQ(texture_from_name("no such texture"), TextureId::none);
}

// A texture tiles when the step from its last column to its first is no bigger than the steps
// inside it.
double worst_step(const std::vector<uint8_t>& rgba, int size, int channel, bool across_seam) {
  double worst = 0;
  for (int y = 0; y < size; ++y) {
    auto at = [&](int x) { return rgba[(static_cast<size_t>(y) * size + x) * 4 + channel]; };
    if (across_seam)
      worst = std::max(worst, std::abs(double(at(0)) - at(size - 1)));
    else
      for (int x = 1; x < size; ++x) worst = std::max(worst, std::abs(double(at(x)) - at(x - 1)));
  }
  return worst;
}

TEST(DetailTextures, TileWithoutASeam) {
  const std::vector<uint8_t> noise = make_fractal_noise(128);
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_LE(worst_step(noise, 128, channel, true), worst_step(noise, 128, channel, false))
        << channel;
  const std::vector<uint8_t> grass = make_grass_detail(256);
  EXPECT_LE(worst_step(grass, 256, 0, true), worst_step(grass, 256, 0, false));
}

TEST(DetailTextures, FlowersAreRareRoundAndRanked) {
  const int size = 512;
  const std::vector<uint8_t> grass = make_grass_detail(size);
  int covered = 0;
  for (size_t i = 0; i < grass.size(); i += 4)
    if (grass[i + 1] > 128) {
      ++covered;
      EXPECT_GT(grass[i + 2], 0) << "a flower without a rank";
    }
  // 40 × 40 cells, a tenth of them with a flower of 2.2 cm radius, on 8 m × 8 m.
  const double expected = 160 * 3.14159 * 0.022 * 0.022 / (8.0 * 8.0) * size * size;
  EXPECT_NEAR(covered, expected, expected * 0.35);
  // The fields are not flat.
  const std::vector<uint8_t> noise = make_fractal_noise(64);
  int lo = 255, hi = 0;
  for (size_t i = 0; i < noise.size(); i += 4) {
    lo = std::min<int>(lo, noise[i]);
    hi = std::max<int>(hi, noise[i]);
  }
  EXPECT_GT(hi - lo, 100);
}

}  // namespace
}  // namespace uptilt::gl

namespace uptilt {
namespace {

TEST(Image2D, PixelsRoundTripAtEightBitsAndOutsideIsIgnored) {
  Image2D image(256, 256, {1, 1, 1, 1});
  const Vec4 curve{0.3f, 0.4f, 0.5f, 1};
  image.set_pixel(0, 0, curve);
  image.set_pixel(255, 255, curve);
  for (const Vec4 got : {image.get_pixel(0, 0), image.get_pixel(255, 255)})
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], curve[k], 0.51f / 255);
  EXPECT_EQ(image.get_pixel(1, 0), Vec4(1));
  image.set_pixel(256, 0, curve);
  image.set_pixel(-1, 3, curve);
  EXPECT_EQ(image.get_pixel(256, 0), Vec4(0));
  EXPECT_EQ(image.get_pixel(0, -1), Vec4(0));
  // Row y lies at data row y: the lower-left corner comes first.
  EXPECT_EQ(image.data()[0], 77);  // 0.3 × 255, rounded
}

TEST(Image2D, CopyOverwritesEveryPixelAndApplyRaisesTheRevision) {
  const Image2D background(8, 4, {0, 0, 0, 1});
  Image2D drawing(8, 4, {1, 1, 1, 1});
  drawing.set_pixel(3, 2, {1, 0, 0, 1});
  const uint32_t before = drawing.revision();
  drawing.copy_from(background);
  EXPECT_EQ(drawing.revision(), before) << "only apply asks for an upload";
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(drawing.get_pixel(x, y), Vec4(0, 0, 0, 1));
  drawing.apply();
  EXPECT_GT(drawing.revision(), before);

  Image2D other(2, 2);
  other.copy_from(background);
  EXPECT_EQ(other.width(), 8);
  EXPECT_EQ(other.height(), 4);
  EXPECT_NE(other.id(), background.id());
  EXPECT_NE(Image2D(background).id(), background.id());
}

}  // namespace
}  // namespace uptilt
