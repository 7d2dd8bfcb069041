// Sound files read with libsndfile: every format it knows (WAV, Ogg Vorbis, FLAC, ...).
#pragma once

#include "engine/audio/sound_file.hpp"

namespace engine {

/// Null with `reason` set (libsndfile's words) when the file cannot be opened.
std::unique_ptr<SoundFile> OpenSndfileSoundFile(const std::filesystem::path& file, std::string& reason);

}  // namespace engine
