#include "replay/share_code.h"

#include <zlib.h>

#include <array>

#include "replay/byte_io.h"

namespace uptilt::replay {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kMaxBody = 16u << 20;  // far above an hour of flight

int digit(char c) {
  const size_t k = kAlphabet.find(c);
  return k == std::string_view::npos ? -1 : static_cast<int>(k);
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

bool base64url_decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 == 1) return false;
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : text) {
    const int d = digit(c);
    if (d < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // The bits left over must be zero: otherwise two spellings would give the same bytes.
  return (acc & ((1u << bits) - 1)) == 0;
}

std::string encode_share_code(const Recording& race) {
  std::string body;
  write_body(race, false, body);
  uLongf size = compressBound(body.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(body.data()), body.size(), Z_BEST_COMPRESSION);
  packed.resize(size);
  ByteWriter w;
  w.var(body.size());
  w.bytes(packed);
  w.u32(crc32_of(w.data()));
  return "UT" + std::to_string(kCodeVersion) + "-" + base64url_encode(w.data());
}

bool decode_share_code(std::string_view code, Recording& out, std::string& error) {
  // Pasted codes often carry spaces or a line break at their ends.
  while (!code.empty() && (code.front() == ' ' || code.front() == '\n')) code.remove_prefix(1);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\n' || code.back() == '\r'))
    code.remove_suffix(1);
  const size_t dash = code.find('-');
  if (!code.starts_with("UT") || dash == std::string_view::npos || dash < 3) {
    error = "this is not an Uptilt share code";
    return false;
  }
  const std::string_view version = code.substr(2, dash - 2);
  int v = 0;
  for (const char c : version) {
    if (c < '0' || c > '9' || v > 1000) {
      error = "this is not an Uptilt share code";
      return false;
    }
    v = v * 10 + (c - '0');
  }
  if (version.size() > 1 && version[0] == '0') {
    error = "this is not an Uptilt share code";
    return false;
  }
  if (v > kCodeVersion) {
    error =
        "this code comes from a newer version of Uptilt (code version " + std::to_string(v) + ")";
    return false;
  }
  if (v != kCodeVersion) {
    error = "this is not an Uptilt share code";
    return false;
  }
  std::string bytes;
  if (!base64url_decode(code.substr(dash + 1), bytes) || bytes.size() < 5) {
    error = "the code is damaged or incomplete";
    return false;
  }
  const std::string_view all(bytes);
  ByteReader tail(all.substr(all.size() - 4));
  if (tail.u32() != crc32_of(all.substr(0, all.size() - 4))) {
    error = "the code is damaged or incomplete (its checksum does not match)";
    return false;
  }
  ByteReader r(all.substr(0, all.size() - 4));
  const uint64_t raw = r.var();
  if (!r.ok() || raw > kMaxBody) {
    error = "the code is damaged";
    return false;
  }
  const std::string_view packed = r.rest();
  std::string body(raw, '\0');
  uLongf size = static_cast<uLongf>(raw);
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      size != raw || !read_body(body, out)) {
    error = "the code is damaged";
    return false;
  }
  if (!out.race.finished()) {
    error = "the code holds no finished race";
    return false;
  }
  return true;
}

}  // namespace uptilt::replay
