#pragma once
// The text form of the preference file (internal to the store).
//
//   uptilt-prefs 1          header: format name and version
//   <key>=<value>           one entry per line, sorted by key; value in decimal
//   end <count>             the number of entry lines; a file without it was cut short
//   sum <crc32>             CRC-32 (IEEE) of every line above, each ended by '\n', as eight
//                           lower-case hex digits
//
// Lines may end in CR LF (the CR is not part of the line). A file without the sum line, as
// written before it existed, loads unchecked; with it, every single-byte change is detected:
// a change inside the lines above changes their CRC, and a change of the sum line either breaks
// its form (then the last line is no end line) or its value.
//
// The value follows the last '=', so '=' in a key needs no escape. In keys, '\' is written
// "\\", newline "\n", CR "\r", tab "\t" and other control bytes (< 0x20, 0x7f) "\xHH"; every
// other byte, UTF-8 included, is written as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uptilt::pref_file {

using Entries = std::vector<std::pair<std::string, int32_t>>;

struct Parsed {
  Entries entries;          // every readable entry, in file order
  size_t bad_lines = 0;     // lines skipped, including an unterminated last line
  size_t duplicates = 0;    // keys seen twice (the later value wins)
  bool bad_header = false;  // first line missing or not this format and version
  bool bad_end = false;     // end line missing, misplaced or with the wrong count
  bool bad_sum = false;     // sum line present but not matching the lines above

  bool damaged() const { return bad_lines || duplicates || bad_header || bad_end || bad_sum; }
  // A short account of what is wrong, for the load warning; empty when undamaged.
  std::string problems() const;
};

std::string format(const Entries& sorted_entries);
Parsed parse(std::string_view text);

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

std::string escape_key(std::string_view key);
// False when the text holds a raw control byte or a bad escape.
bool unescape_key(std::string_view text, std::string& key);

}  // namespace uptilt::pref_file
