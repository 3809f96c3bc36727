#pragma once
// Little-endian bytes for recordings and codes: varints, zigzag, floats by their bits (a replay
// needs them exact). Reading never runs past the end: a short or damaged buffer fails the
// reader, and every later read returns zero.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uptilt::replay {

class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u32(uint32_t v);
  void u64(uint64_t v);
  void var(uint64_t v);
  void svar(int64_t v) { var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void f32(float v);
  void f64(double v);
  void text(std::string_view s);
  void bytes(std::string_view s) { out_.append(s); }
  const std::string& data() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  uint8_t u8();
  uint32_t u32();
  uint64_t u64();
  uint64_t var();
  int64_t svar() {
    const uint64_t z = var();
    return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  }
  float f32();
  double f64();
  std::string text();
  std::string_view bytes(size_t n);
  // A count of items of at least `min_item_bytes` each, refused (0, failed) when the rest of
  // the buffer could not hold them: a damaged count cannot ask for gigabytes.
  size_t count(size_t min_item_bytes);
  bool ok() const { return ok_; }
  bool at_end() const { return pos_ == in_.size(); }
  // Everything not read yet.
  std::string_view rest() const { return ok_ ? in_.substr(pos_) : std::string_view(); }
  void fail() { ok_ = false; }

 private:
  bool need(size_t n);
  std::string_view in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// CRC-32 (the zlib polynomial) of a byte string.
uint32_t crc32_of(std::string_view bytes);

}  // namespace uptilt::replay
