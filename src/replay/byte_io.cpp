#include "replay/byte_io.h"

#include <bit>
#include <cstring>

namespace uptilt::replay {

void ByteWriter::u32(uint32_t v) {
  for (int k = 0; k < 4; ++k) u8(static_cast<uint8_t>(v >> (8 * k)));
}

void ByteWriter::u64(uint64_t v) {
  for (int k = 0; k < 8; ++k) u8(static_cast<uint8_t>(v >> (8 * k)));
}

void ByteWriter::var(uint64_t v) {
  while (v >= 0x80) {
    u8(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  u8(static_cast<uint8_t>(v));
}

void ByteWriter::f32(float v) {
  u32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::f64(double v) {
  u64(std::bit_cast<uint64_t>(v));
}

void ByteWriter::text(std::string_view s) {
  var(s.size());
  out_.append(s);
}

bool ByteReader::need(size_t n) {
  if (!ok_ || in_.size() - pos_ < n) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ByteReader::u8() {
  if (!need(1)) return 0;
  return static_cast<uint8_t>(in_[pos_++]);
}

uint32_t ByteReader::u32() {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(u8()) << (8 * k);
  return ok_ ? v : 0;
}

uint64_t ByteReader::u64() {
  uint64_t v = 0;
  for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(u8()) << (8 * k);
  return ok_ ? v : 0;
}

uint64_t ByteReader::var() {
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const uint8_t b = u8();
    if (!ok_) return 0;
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
  ok_ = false;  // more than ten bytes: not a varint of ours
  return 0;
}

float ByteReader::f32() {
  return std::bit_cast<float>(u32());
}

double ByteReader::f64() {
  return std::bit_cast<double>(u64());
}

std::string ByteReader::text() {
  const size_t n = count(1);
  return std::string(bytes(n));
}

std::string_view ByteReader::bytes(size_t n) {
  if (!need(n)) return {};
  const std::string_view s = in_.substr(pos_, n);
  pos_ += n;
  return s;
}

size_t ByteReader::count(size_t min_item_bytes) {
  const uint64_t n = var();
  if (!ok_) return 0;
  if (min_item_bytes > 0 && n > (in_.size() - pos_) / min_item_bytes) {
    ok_ = false;
    return 0;
  }
  return static_cast<size_t>(n);
}

uint32_t crc32_of(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace uptilt::replay
