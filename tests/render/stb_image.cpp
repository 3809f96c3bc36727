// The PNG coder the tests read screenshots back with and keep their frames with.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "gl_fixture.h"

namespace uptilt::test {

void RenderTest::write_png(const std::string& path, const Frame& f) {
  std::vector<uint8_t> opaque = f.rgba;
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  EXPECT_TRUE(stbi_write_png(path.c_str(), f.width, f.height, 4, opaque.data(), f.width * 4))
      << path;
}

}  // namespace uptilt::test
