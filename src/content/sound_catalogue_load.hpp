// The sound and music catalogues read ahead, each on a thread of its own: decoding the effects is most
// of what building the game costs at start-up (18 files, 1.5 ms here) and reading the song's header
// comes next (0.6 ms), and they need nothing but the files, so the program starts them before it opens
// its window and the start-up scene takes the results (GameSetupOptions::sounds). The results are
// exactly what LoadSoundCatalogue and LoadMusicCatalogue give, faults included. Where the platform has
// no threads a catalogue is read when it is taken.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/audio/music_info.hpp"
#include "game/audio/sound_pack_so.hpp"

namespace content {

class SoundCatalogueLoad {
public:
    /// Starts reading `audioDir`/sounds.json with its clips, and `audioDir`/music.json.
    explicit SoundCatalogueLoad(std::filesystem::path audioDir);
    /// Waits for the readings.
    ~SoundCatalogueLoad();
    SoundCatalogueLoad(const SoundCatalogueLoad&) = delete;
    SoundCatalogueLoad& operator=(const SoundCatalogueLoad&) = delete;

    /// The folder it reads.
    const std::filesystem::path& audioDir() const { return audioDir_; }
    /// Waits for the reading, appends its faults to `errors` and hands over the catalogue; null once
    /// it has been taken (a second start-up scene reads the files again).
    std::shared_ptr<game::SoundPackSO> Take(std::vector<std::string>& errors);
    /// The same for the music catalogue: nothing once it has been taken.
    std::optional<std::vector<game::MusicInfo>> TakeMusic(std::vector<std::string>& errors);

private:
    void Read();
    void ReadMusic();
    void Wait();

    std::filesystem::path audioDir_;
    std::thread thread_;
    bool read_ = false;
    std::shared_ptr<game::SoundPackSO> pack_;
    std::vector<std::string> errors_;
    std::thread musicThread_;
    std::optional<std::vector<game::MusicInfo>> music_;
    bool musicRead_ = false;
    std::vector<std::string> musicErrors_;
};

}  // namespace content
