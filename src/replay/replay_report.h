#pragma once
// Reading a recording file, saving one, and the JSON a headless replay prints at its end.

#include <filesystem>
#include <string>

#include "replay/recording.h"

namespace uptilt {
class Engine;
}

namespace uptilt::replay {

class ReplayService;

bool read_recording_file(const std::filesystem::path& path, Recording& out, std::string& error);
// Written as the preference store writes its file: whole or not at all.
bool write_recording_file(const std::filesystem::path& path, const Recording& r,
                          std::string& error);

// FNV-1a over the bits of every pose: two runs that agree to the bit have the same figure.
uint64_t pose_hash(const std::vector<Pose>& steps);

// Plays the whole recording and sets `json` to one line: the frames and steps played, whether
// every step matched the recording, the quad's final state and the race result. False (with
// the error in the line) when the recording's scene cannot be loaded.
bool run_replay_to_end(Engine& engine, ReplayService& service, const Recording& r,
                       std::string& json);

}  // namespace uptilt::replay
