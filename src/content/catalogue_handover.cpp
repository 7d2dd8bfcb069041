// Taking the catalogues read ahead without waiting for them.
#include "content/catalogue_handover.hpp"

#include <string>
#include <vector>

#include "content/sound_catalogue_load.hpp"
#include "engine/runtime.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"

namespace content {

void CatalogueHandover::Update() {
    if (!readings)
        return;
    // Each catalogue as soon as it is read: the song may come long after the effects (in the
    // browser it is fetched after the first frame).
    std::vector<std::string> errors;
    if (!soundsTaken_ && readings->SoundsReady()) {
        soundsTaken_ = true;
        std::shared_ptr<game::SoundPackSO> pack = readings->Take(errors);
        if (game::SoundSystem* sounds = game::SoundSystem::Instance(); sounds && pack)
            sounds->AdoptPack(std::move(pack));
    }
    if (!musicTaken_ && readings->MusicReady()) {
        musicTaken_ = true;
        std::optional<std::vector<game::MusicInfo>> musics = readings->TakeMusic(errors);
        if (game::MusicSystem* music = game::MusicSystem::Instance(); music && musics)
            music->AdoptMusics(std::move(*musics));
    }
    for (const std::string& e : errors)
        runtime().log().Error(e);
    if (soundsTaken_ && musicTaken_) {
        readings.reset();
        SetEnabled(false);
    }
}

}  // namespace content
