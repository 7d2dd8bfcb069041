// The sound catalogue read ahead, on a thread of its own: decoding the effects is most of what building
// the game costs at start-up (18 files, 1.5 ms here), and it needs nothing but the files, so the program
// starts it before it opens its window and the start-up scene takes the result (GameSetupOptions::sounds).
// The result is exactly what LoadSoundCatalogue gives, faults included. Where the platform has no
// threads the catalogue is read when it is taken.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/audio/sound_pack_so.hpp"

namespace content {

class SoundCatalogueLoad {
public:
    /// Starts reading `audioDir`/sounds.json and its clips.
    explicit SoundCatalogueLoad(std::filesystem::path audioDir);
    /// Waits for the reading.
    ~SoundCatalogueLoad();
    SoundCatalogueLoad(const SoundCatalogueLoad&) = delete;
    SoundCatalogueLoad& operator=(const SoundCatalogueLoad&) = delete;

    /// The folder it reads.
    const std::filesystem::path& audioDir() const { return audioDir_; }
    /// Waits for the reading, appends its faults to `errors` and hands over the catalogue; null once
    /// it has been taken (a second start-up scene reads the files again).
    std::shared_ptr<game::SoundPackSO> Take(std::vector<std::string>& errors);

private:
    void Read();
    void Wait();

    std::filesystem::path audioDir_;
    std::thread thread_;
    bool read_ = false;
    std::shared_ptr<game::SoundPackSO> pack_;
    std::vector<std::string> errors_;
};

}  // namespace content
