#pragma once
// Measures of rendered and synthesised sound: level, spectrum, dominant frequency, loop seams.
// Plain doubles; slow but simple, for tests only.

#include <span>
#include <vector>

namespace uptilt::test {

double rms(std::span<const float> x);
double peak(std::span<const float> x);
// The average of the channels of interleaved frames.
std::vector<float> to_mono(std::span<const float> interleaved, int channels);
// One channel of interleaved frames.
std::vector<float> channel(std::span<const float> interleaved, int channels, int which);

// Averaged power spectrum (Welch: Hann windows of `fft_size`, half overlapping); bin k is
// k × rate / fft_size Hz. Shorter input is zero-padded into one window.
std::vector<double> power_spectrum(std::span<const float> x, size_t fft_size);

// Frequency (Hz) of the strongest component between lo and hi Hz, from one Hann-windowed,
// zero-padded transform of the whole input (up to 2^17 samples), refined between bins.
double dominant_frequency(std::span<const float> x, double rate, double lo, double hi);

// Share (0 … 1) of the energy between lo and hi Hz.
double band_share(std::span<const float> x, double rate, double lo, double hi);

// How tonal the band lo … hi Hz is: the strongest bin of the averaged spectrum over the median
// of its ±50 Hz neighbours. About 1 … 3 for noise, hundreds for a steady tone.
double tonality(std::span<const float> x, double rate, double lo, double hi);

// Size of the step where a loop joins its end to its start, against the steps inside: the error
// of predicting the next sample linearly from the two before it, at the seam, over the RMS of
// that error everywhere else. A seamless loop stays near 1; a cut in a tone gives 5 or more.
double seam_jump(std::span<const float> loop);

}  // namespace uptilt::test
