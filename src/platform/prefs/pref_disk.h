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

// The file a path names once its symbolic links are followed (a dangling link gives the path
// it points at); the path itself when it is no link. At most 40 links, as the kernel allows.
std::filesystem::path follow_links(const std::filesystem::path& path);

// Replaces `target` with `text` so that a crash at any moment leaves the old or the new file
// whole: temporary file in the same directory, fsync, rename, fsync of the directory. A link
// is written through: its target is replaced and the link stays. Creates missing parent
// directories. On failure (a full disk, a file-size limit: SIGXFSZ is ignored so that the
// write fails instead of the process) the old file is untouched, the temporary file removed
// and `error` says why.
bool write_atomically(const std::filesystem::path& target, std::string_view text,
                      std::string& error);

// Removes the temporary files that write_atomically leaves when the process is killed in the
// middle of a flush: "<name>.tmp-XXXXXX" beside `target`. Returns how many were removed.
size_t remove_stale_temporaries(const std::filesystem::path& target);

// Copies `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (local time), adding "-2", "-3" … rather
// than overwriting an earlier copy. Returns the copy's path, or an empty path with `error` set.
std::filesystem::path keep_aside(const std::filesystem::path& path, std::string& error);

}  // namespace uptilt::pref_disk
