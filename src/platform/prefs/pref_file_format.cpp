#include "platform/prefs/pref_file_format.h"

#include <array>
#include <charconv>
#include <unordered_set>

namespace uptilt::pref_file {
namespace {

constexpr std::string_view header_line = "uptilt-prefs 1";
constexpr std::string_view end_prefix = "end ";
constexpr std::string_view sum_prefix = "sum ";
constexpr size_t sum_digits = 8;

std::string sum_line(std::string_view text_above) {
  static constexpr char hex[] = "0123456789abcdef";
  const uint32_t crc = crc32(text_above);
  std::string line(sum_prefix);
  for (int shift = 28; shift >= 0; shift -= 4) line += hex[(crc >> shift) & 0xf];
  return line;
}

// Exactly eight lower-case hex digits: "ABCDEF01" would read as the same number, and then a
// change of case would go unseen.
bool parse_sum(std::string_view digits, uint32_t& out) {
  if (digits.size() != sum_digits) return false;
  out = 0;
  for (char c : digits) {
    const bool digit = c >= '0' && c <= '9';
    const bool lower = c >= 'a' && c <= 'f';
    if (!digit && !lower) return false;
    out = out * 16 + static_cast<uint32_t>(digit ? c - '0' : c - 'a' + 10);
  }
  return true;
}

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whole-text decimal parse; rejects signs other than '-', spaces and out-of-range values.
template <typename Int>
bool parse_int(std::string_view text, Int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parse_entry(std::string_view line, std::pair<std::string, int32_t>& entry) {
  const size_t eq = line.rfind('=');
  if (eq == std::string_view::npos) return false;
  return parse_int(line.substr(eq + 1), entry.second) &&
         unescape_key(line.substr(0, eq), entry.first);
}

}  // namespace

uint32_t crc32(std::string_view bytes, uint32_t crc) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::string escape_key(std::string_view key) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (is_control(u)) {
          out += "\\x";
          out += hex[u >> 4];
          out += hex[u & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out;
}

bool unescape_key(std::string_view text, std::string& key) {
  key.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_control(static_cast<unsigned char>(c))) return false;
    if (c != '\\') {
      key += c;
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        key += '\\';
        break;
      case 'n':
        key += '\n';
        break;
      case 'r':
        key += '\r';
        break;
      case 't':
        key += '\t';
        break;
      case 'x': {
        if (i + 2 >= text.size()) return false;
        const int hi = hex_digit(text[i + 1]);
        const int lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

std::string format(const Entries& sorted_entries) {
  std::string out;
  out.reserve(32 + sorted_entries.size() * 32);
  out += header_line;
  out += '\n';
  for (const auto& [key, value] : sorted_entries) {
    out += escape_key(key);
    out += '=';
    out += std::to_string(value);
    out += '\n';
  }
  out += end_prefix;
  out += std::to_string(sorted_entries.size());
  out += '\n';
  out += sum_line(out);
  out += '\n';
  return out;
}

Parsed parse(std::string_view text) {
  Parsed result;
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
    std::string_view line = text.substr(start, nl - start);
    // A raw CR is never part of an entry (keys write it as "\r"), so a CR LF file converted
    // by an editor reads as it was written.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  // Bytes after the last newline are a line cut short; even if it parses, its value may be
  // missing digits, so it is never trusted.
  if (start < text.size()) ++result.bad_lines;

  size_t first = 0;
  if (!lines.empty() && lines.front() == header_line) {
    first = 1;
  } else {
    result.bad_header = true;
  }

  size_t last = lines.size();  // one past the entry lines
  uint32_t stored_sum = 0;
  if (last > first && lines[last - 1].starts_with(sum_prefix)) {
    std::string above;
    for (size_t i = 0; i + 1 < last; ++i) {
      above += lines[i];
      above += '\n';
    }
    result.bad_sum = !parse_sum(lines[last - 1].substr(sum_prefix.size()), stored_sum) ||
                     stored_sum != crc32(above);
    --last;
  }
  uint64_t declared = 0;
  if (last > first && lines[last - 1].starts_with(end_prefix) &&
      parse_int(lines[last - 1].substr(end_prefix.size()), declared)) {
    --last;
  } else {
    result.bad_end = true;
  }

  std::unordered_set<std::string_view> seen;
  std::pair<std::string, int32_t> entry;
  size_t entry_lines = 0;
  for (size_t i = first; i < last; ++i) {
    if (!parse_entry(lines[i], entry)) {
      ++result.bad_lines;
      continue;
    }
    ++entry_lines;
    result.entries.push_back(std::move(entry));
  }
  for (const auto& e : result.entries) {
    if (!seen.insert(e.first).second) ++result.duplicates;
  }
  if (!result.bad_end && declared != entry_lines) result.bad_end = true;
  return result;
}

std::string Parsed::problems() const {
  std::string out;
  auto add = [&out](const std::string& part) { out += out.empty() ? part : "; " + part; };
  if (bad_header) add("header missing or unknown");
  if (bad_lines) add(std::to_string(bad_lines) + " unreadable line(s) skipped");
  if (duplicates) add(std::to_string(duplicates) + " duplicate key(s)");
  if (bad_end) add("end line missing or count wrong");
  if (bad_sum) add("checksum wrong");
  return out;
}

}  // namespace uptilt::pref_file
