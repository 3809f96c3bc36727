#pragma once
// Writes rendered sound to a WAV file (16-bit PCM) for listening.

#include <filesystem>
#include <span>

namespace uptilt::test {

// `interleaved` holds frames of `channels` samples in −1 … 1. Returns false when the file cannot
// be written.
bool write_wav(const std::filesystem::path& path, std::span<const float> interleaved, int channels,
               int sample_rate);

}  // namespace uptilt::test
