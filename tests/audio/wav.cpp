#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace uptilt::test {
namespace {

void put(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool write_wav(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
               int sample_rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto data_bytes = static_cast<uint32_t>(interleaved.size() * 2);
  const auto c = static_cast<uint32_t>(channels);
  const auto rate = static_cast<uint32_t>(sample_rate);
  out.write("RIFF", 4);
  put(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, c, 2);
  put(out, rate, 4);
  put(out, rate * c * 2, 4);
  put(out, c * 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, data_bytes, 4);
  for (float v : interleaved) {
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    put(out, static_cast<uint16_t>(s), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace uptilt::test
