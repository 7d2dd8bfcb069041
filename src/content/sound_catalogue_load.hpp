// The sound and music catalogues read ahead, each on a thread of its own: decoding the effects is most
// of what building the game's sound costs (18 files, 1.5 ms here) and reading the song's header comes
// next (0.6 ms). They need nothing but the files, and nothing is heard before the audio output is open,
// which is after the first frame: so the program starts the reading with its third frame (Start), and
// the start-up scene takes the results when they are there (CreateAudioSystems). Read
// before, beside the window's opening, the decoding slowed the first frame by about half a millisecond
// (its memory and its page faults compete with the main thread's). The results are exactly what
// LoadSoundCatalogue and LoadMusicCatalogue give, faults included. Where the platform has no threads
// Start reads both at once. The two can also start apart (StartSounds, StartMusic): the browser
// fetches the song after the first frame (app/platform/late_files.hpp) and reads it once it is there,
// and the effects are not held back for it.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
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
    /// Will read `audioDir`/sounds.json with its clips, and `audioDir`/music.json.
    explicit SoundCatalogueLoad(std::filesystem::path audioDir);
    /// Waits for the readings.
    ~SoundCatalogueLoad();
    SoundCatalogueLoad(const SoundCatalogueLoad&) = delete;
    SoundCatalogueLoad& operator=(const SoundCatalogueLoad&) = delete;

    /// The folder it reads.
    const std::filesystem::path& audioDir() const { return audioDir_; }
    /// Starts both readings (each once; later calls do nothing).
    void Start() {
        StartSounds();
        StartMusic();
    }
    /// Starts the reading of the sound catalogue only (once).
    void StartSounds();
    /// Starts the reading of the music catalogue only (once).
    void StartMusic();
    /// Reads no music instead: the catalogue handed over is empty (the songs could not be had).
    void SkipMusic();
    /// Both readings are done: taking them does not wait.
    bool Ready() const { return SoundsReady() && MusicReady(); }
    /// The sound catalogue's reading is done: Take does not wait.
    bool SoundsReady() const { return read_.load(std::memory_order_acquire); }
    /// The music catalogue's reading is done: TakeMusic does not wait.
    bool MusicReady() const { return musicRead_.load(std::memory_order_acquire); }
    /// Waits for the reading (reads it here when it was not started), appends its faults to `errors`
    /// and hands over the catalogue; null once it has been taken (a second start-up scene reads the
    /// files again).
    std::shared_ptr<game::SoundPackSO> Take(std::vector<std::string>& errors);
    /// The same for the music catalogue: nothing once it has been taken.
    std::optional<std::vector<game::MusicInfo>> TakeMusic(std::vector<std::string>& errors);

private:
    /// Runs `work` on `thread`; false where no thread can be had (then nothing runs).
    static bool StartThread(std::thread& thread, const std::function<void()>& work);
    void Read();
    void ReadMusic();
    void Wait();

    std::filesystem::path audioDir_;
    bool soundsStarted_ = false;
    bool musicStarted_ = false;
    std::thread thread_;
    std::atomic<bool> read_{false};
    std::shared_ptr<game::SoundPackSO> pack_;
    std::vector<std::string> errors_;
    std::thread musicThread_;
    std::optional<std::vector<game::MusicInfo>> music_;
    std::atomic<bool> musicRead_{false};
    std::vector<std::string> musicErrors_;
};

}  // namespace content
