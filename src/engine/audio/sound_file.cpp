// The build's sound file reader: libsndfile, or libvorbisfile alone where the build asks for it.
#include "engine/audio/sound_file.hpp"

#ifdef CATNAP_SOUND_FILES_VORBIS_ONLY
#include "engine/audio/vorbis/vorbis_sound_file.hpp"
#else
#include "engine/audio/sndfile/sndfile_sound_file.hpp"
#endif

namespace engine {

std::unique_ptr<SoundFile> OpenSoundFile(const std::filesystem::path& file, std::string& reason) {
#ifdef CATNAP_SOUND_FILES_VORBIS_ONLY
    return OpenVorbisSoundFile(file, reason);
#else
    return OpenSndfileSoundFile(file, reason);
#endif
}

}  // namespace engine
