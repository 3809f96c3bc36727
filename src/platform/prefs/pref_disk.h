#pragma once
// File-system steps of the preference store (internal). POSIX calls, because durability needs
// fsync, which the standard library does not offer.

#include <filesystem>
#include <string>
#include <string_view>

namespace uptilt::pref_disk {

enum class ReadStatus { ok, missing, failed };

// Reads the whole file into `text`. On `failed`, `text` keeps whatever was read before the
// error and `error` says why.
ReadStatus read_file(const std::filesystem::path& path, std::string& text, std::string& error);

// Replaces `target` with `text` so that a crash at any moment leaves the old or the new file
// whole: temporary file in the same directory, fsync, rename, fsync of the directory. Creates
// missing parent directories. On failure the old file is untouched and `error` says why.
bool write_atomically(const std::filesystem::path& target, std::string_view text,
                      std::string& error);

// Copies `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (local time), adding "-2", "-3" … rather
// than overwriting an earlier copy. Returns the copy's path, or an empty path with `error` set.
std::filesystem::path keep_aside(const std::filesystem::path& path, std::string& error);

}  // namespace uptilt::pref_disk
