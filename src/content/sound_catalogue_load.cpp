// The sound catalogue on its reading thread.
#include "content/sound_catalogue_load.hpp"

#include <system_error>

#include "content/audio_catalogue.hpp"
#include "engine/worker_threads.hpp"

namespace content {

SoundCatalogueLoad::SoundCatalogueLoad(std::filesystem::path audioDir) : audioDir_(std::move(audioDir)) {
    if (!engine::kWorkerThreadsAvailable)
        return;  // the catalogue is read when it is taken
    // The thread writes pack_, errors_ and read_ only; they are read after the join.
    try {
        thread_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
        // No thread to be had: the catalogue is read when it is taken.
    }
}

SoundCatalogueLoad::~SoundCatalogueLoad() {
    Wait();
}

void SoundCatalogueLoad::Read() {
    pack_ = LoadSoundCatalogue(audioDir_, errors_);
    read_ = true;
}

void SoundCatalogueLoad::Wait() {
    if (thread_.joinable())
        thread_.join();
}

std::shared_ptr<game::SoundPackSO> SoundCatalogueLoad::Take(std::vector<std::string>& errors) {
    Wait();
    if (!read_)
        Read();
    if (!pack_)
        return nullptr;
    errors.insert(errors.end(), errors_.begin(), errors_.end());
    errors_.clear();
    return std::move(pack_);
}

}  // namespace content
