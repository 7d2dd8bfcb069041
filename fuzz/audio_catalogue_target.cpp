// The sound and music catalogues: any text, read as either file, gives a catalogue (possibly empty)
// and faults that name the file; kept values lie in their documented ranges. Clip files are looked up
// in a folder that does not exist, so every run is quick and touches no real file.
#include "content/audio_catalogue.hpp"
#include "fuzz_targets.hpp"

namespace catnap_fuzz {

namespace {

const std::filesystem::path kNoAudioDir = "/nonexistent/catnap-fuzz-audio";

std::string CheckFaults(const std::vector<std::string>& errors, const char* file) {
    for (const auto& e : errors) {
        if (e.rfind(std::string(file) + ": ", 0) != 0)
            return "a fault without its file: " + e;
    }
    return {};
}

}  // namespace

std::string FuzzAudioCatalogue(std::string_view input) {
    std::vector<std::string> soundErrors;
    const auto pack = content::ParseSoundCatalogue(input, kNoAudioDir, soundErrors);
    if (auto broken = CheckFaults(soundErrors, "sounds.json"); !broken.empty())
        return broken;
    for (const auto& group : pack->soundEffectGroups) {
        if (group->maximumInstances < 1 || group->maximumInstances > 1000)
            return "a group kept with " + std::to_string(group->maximumInstances) + " instances";
    }
    std::vector<std::string> musicErrors;
    const auto musics = content::ParseMusicCatalogue(input, kNoAudioDir, musicErrors);
    if (auto broken = CheckFaults(musicErrors, "music.json"); !broken.empty())
        return broken;
    for (const auto& m : musics) {
        if (!(m.volume >= 0.0f && m.volume <= 1.0f))
            return "a music kept with volume " + std::to_string(m.volume);
    }
    return {};
}

}  // namespace catnap_fuzz
