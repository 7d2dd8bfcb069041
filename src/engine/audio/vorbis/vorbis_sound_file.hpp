// Ogg Vorbis files read with libvorbisfile alone: the browser build's reader (see sound_file.hpp).
#pragma once

#include "engine/audio/sound_file.hpp"

namespace engine {

/// Null with `reason` set when the file cannot be opened or is not Ogg Vorbis.
std::unique_ptr<SoundFile> OpenVorbisSoundFile(const std::filesystem::path& file, std::string& reason);

}  // namespace engine
