// The sound and music catalogues on their reading threads.
#include "content/sound_catalogue_load.hpp"

#include <system_error>

#include "content/audio_catalogue.hpp"
#include "engine/worker_threads.hpp"

namespace content {

// Each start method launches its reading at most once, on a thread of its own or in the caller
// when no thread can be had. The reader stores its result and faults, then raises an atomic flag
// that can be polled without joining. The take methods join first, read in place if the flag is
// still down, and move the result out.
SoundCatalogueLoad::SoundCatalogueLoad(std::filesystem::path audioDir) : audioDir_(std::move(audioDir)) {}

void SoundCatalogueLoad::StartSounds() {
    if (soundsStarted_)
        return;
    soundsStarted_ = true;
    // The thread writes its own result, faults and flag only; they are read after its join.
    if (!StartThread(thread_, [this] { Read(); }))
        Read();
}

void SoundCatalogueLoad::StartMusic() {
    if (musicStarted_)
        return;
    musicStarted_ = true;
    if (!StartThread(musicThread_, [this] { ReadMusic(); }))
        ReadMusic();
}

void SoundCatalogueLoad::SkipMusic() {
    if (musicStarted_)
        return;
    musicStarted_ = true;
    // An engaged but empty list, so TakeMusic returns a catalogue without songs rather than
    // nullopt; the flag below keeps it from reading the file.
    music_.emplace();
    musicRead_.store(true, std::memory_order_release);
}

bool SoundCatalogueLoad::StartThread(std::thread& thread, const std::function<void()>& work) {
    if (!engine::kWorkerThreadsAvailable)
        return false;
    try {
        thread = std::thread(work);
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the caller reads in place
    }
}

SoundCatalogueLoad::~SoundCatalogueLoad() {
    // The threads write through this object, and destroying a joinable std::thread terminates the
    // program, so both are joined before the members go.
    Wait();
}

void SoundCatalogueLoad::Read() {
    pack_ = LoadSoundCatalogue(audioDir_, errors_);
    // Stored last and with release order, so a caller that sees it through SoundsReady also sees
    // the pack and faults written before it.
    read_.store(true, std::memory_order_release);
}

void SoundCatalogueLoad::ReadMusic() {
    music_ = LoadMusicCatalogue(audioDir_, musicErrors_);
    musicRead_.store(true, std::memory_order_release);
}

void SoundCatalogueLoad::Wait() {
    if (thread_.joinable())
        thread_.join();
    if (musicThread_.joinable())
        musicThread_.join();
}

std::shared_ptr<game::SoundPackSO> SoundCatalogueLoad::Take(std::vector<std::string>& errors) {
    if (thread_.joinable())
        thread_.join();
    if (!read_)
        Read();
    if (!pack_)
        return nullptr;
    errors.insert(errors.end(), errors_.begin(), errors_.end());
    errors_.clear();
    return std::move(pack_);
}

std::optional<std::vector<game::MusicInfo>> SoundCatalogueLoad::TakeMusic(std::vector<std::string>& errors) {
    if (musicThread_.joinable())
        musicThread_.join();
    if (!musicRead_)
        ReadMusic();
    if (!music_)
        return std::nullopt;
    errors.insert(errors.end(), musicErrors_.begin(), musicErrors_.end());
    musicErrors_.clear();
    std::optional<std::vector<game::MusicInfo>> taken = std::move(music_);
    // A moved-from optional stays engaged; without the reset a second take would return a list
    // instead of nullopt.
    music_.reset();
    return taken;
}

}  // namespace content
