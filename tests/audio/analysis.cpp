#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace uptilt::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// |X|² of one Hann-windowed frame of x from `start`, zero-padded to n.
std::vector<double> frame_power(std::span<const float> x, size_t start, size_t length, size_t n) {
  std::vector<std::complex<double>> a(n, 0.0);
  for (size_t i = 0; i < length && start + i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / length);
    a[i] = w * x[start + i];
  }
  fft(a);
  std::vector<double> p(n / 2 + 1);
  for (size_t k = 0; k < p.size(); ++k) p[k] = std::norm(a[k]);
  return p;
}

size_t bin_of(double hz, double rate, size_t n) {
  return static_cast<size_t>(
      std::clamp(hz * static_cast<double>(n) / rate, 0.0, static_cast<double>(n / 2)));
}

}  // namespace

double rms(std::span<const float> x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double peak(std::span<const float> x) {
  double top = 0;
  for (float v : x) top = std::max(top, static_cast<double>(std::abs(v)));
  return top;
}

std::vector<float> to_mono(std::span<const float> interleaved, int channels) {
  const auto c = static_cast<size_t>(channels);
  std::vector<float> out(interleaved.size() / c);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (size_t k = 0; k < c; ++k) sum += interleaved[i * c + k];
    out[i] = sum / static_cast<float>(c);
  }
  return out;
}

std::vector<float> channel(std::span<const float> interleaved, int channels, int which) {
  const auto c = static_cast<size_t>(channels);
  std::vector<float> out(interleaved.size() / c);
  for (size_t i = 0; i < out.size(); ++i) out[i] = interleaved[i * c + static_cast<size_t>(which)];
  return out;
}

std::vector<double> power_spectrum(std::span<const float> x, size_t fft_size) {
  std::vector<double> sum(fft_size / 2 + 1, 0.0);
  const size_t hop = fft_size / 2;
  size_t frames = 0;
  for (size_t start = 0; frames == 0 || start + fft_size <= x.size(); start += hop) {
    const std::vector<double> p = frame_power(x, start, std::min(fft_size, x.size()), fft_size);
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += p[k];
    ++frames;
  }
  for (double& v : sum) v /= static_cast<double>(frames);
  return sum;
}

double dominant_frequency(std::span<const float> x, double rate, double lo, double hi) {
  const size_t length = std::min<size_t>(x.size(), size_t{1} << 17);
  size_t n = 1;
  while (n < 2 * length) n <<= 1;
  const std::vector<double> p = frame_power(x, 0, length, n);
  const size_t first = std::max<size_t>(bin_of(lo, rate, n), 1);
  const size_t last = std::min(bin_of(hi, rate, n), p.size() - 2);
  size_t best = first;
  for (size_t k = first; k <= last; ++k)
    if (p[k] > p[best]) best = k;
  // A parabola through the log powers of the peak and its neighbours.
  const double a = std::log(p[best - 1] + 1e-30), b = std::log(p[best] + 1e-30),
               c = std::log(p[best + 1] + 1e-30);
  const double denominator = a - 2 * b + c;
  const double shift = denominator < 0 ? 0.5 * (a - c) / denominator : 0.0;
  return (static_cast<double>(best) + shift) * rate / static_cast<double>(n);
}

double band_share(std::span<const float> x, double rate, double lo, double hi) {
  constexpr size_t kSize = 8192;
  const std::vector<double> p = power_spectrum(x, kSize);
  double in = 0, all = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    const double hz = static_cast<double>(k) * rate / kSize;
    all += p[k];
    if (hz >= lo && hz <= hi) in += p[k];
  }
  return all > 0 ? in / all : 0;
}

double tonality(std::span<const float> x, double rate, double lo, double hi) {
  constexpr size_t kSize = 8192;
  const std::vector<double> p = power_spectrum(x, kSize);
  const size_t first = bin_of(lo, rate, kSize), last = bin_of(hi, rate, kSize);
  const size_t half = bin_of(50, rate, kSize);
  size_t best = first;
  for (size_t k = first; k <= last; ++k)
    if (p[k] > p[best]) best = k;
  std::vector<double> around;
  for (size_t k = best > half ? best - half : 0; k <= std::min(best + half, p.size() - 1); ++k)
    around.push_back(p[k]);
  std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
  const double median = around[around.size() / 2];
  return median > 0 ? p[best] / median : 1e9;
}

double seam_jump(std::span<const float> loop) {
  const size_t n = loop.size();
  auto residual = [&](size_t i) {  // predicting sample i (cyclic) from the two before it
    const double x0 = loop[i % n], x1 = loop[(i + n - 1) % n], x2 = loop[(i + n - 2) % n];
    return x0 - (2 * x1 - x2);
  };
  double sum = 0;
  for (size_t i = 2; i < n; ++i) sum += residual(i) * residual(i);
  const double typical = std::sqrt(sum / static_cast<double>(n - 2));
  const double seam = std::max(std::abs(residual(0)), std::abs(residual(1)));
  return typical > 0 ? seam / typical : 0;
}

}  // namespace uptilt::test
