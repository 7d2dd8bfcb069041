// Reads the sound catalogue (audio/sounds.json) and the music entries (audio/music.json) and builds the
// persistent sound and music systems from them. Every fault names the file and the entry, for example
// "sounds.json: groups[3].effects[1]: cannot open sfx/x.wav: ..."; a faulty entry is left out and the
// rest still loads, so the game starts and plays every sound it can.
//
//   sounds.json: {"version":1, "groups":[{"name":"CatWalk", "maximumInstances":10,
//                  "effects":[{"file":"sfx/cat_walk_1.wav", "volumeScale":0.6, "minPitch":0.95,
//                              "maxPitch":1.05}]}]}
//   music.json:  {"version":1, "musics":[{"tag":"Background", "file":"music/meadow_loop.ogg",
//                  "volume":0.5, "playOnAwake":true}]}
// File paths are relative to the audio folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.hpp"
#include "game/audio/music_info.hpp"
#include "game/audio/sound_pack_so.hpp"

namespace content {

/// The catalogue from `audioDir`/sounds.json; faults are appended to `errors`.
std::shared_ptr<game::SoundPackSO> LoadSoundCatalogue(const std::filesystem::path& audioDir,
                                                      std::vector<std::string>& errors);

/// The music entries from `audioDir`/music.json; faults are appended to `errors`. An entry whose file
/// cannot be read is kept without its clip, so the music system reports it as well.
std::vector<game::MusicInfo> LoadMusicCatalogue(const std::filesystem::path& audioDir,
                                                std::vector<std::string>& errors);

/// The same, from the text of a sounds.json (or music.json) whose clips lie in `audioDir`.
std::shared_ptr<game::SoundPackSO> ParseSoundCatalogue(std::string_view text,
                                                       const std::filesystem::path& audioDir,
                                                       std::vector<std::string>& errors);
std::vector<game::MusicInfo> ParseMusicCatalogue(std::string_view text, const std::filesystem::path& audioDir,
                                                 std::vector<std::string>& errors);

struct AudioSystems {
    engine::GameObject* soundSystem = nullptr;
    engine::GameObject* musicSystem = nullptr;
};

class SoundCatalogueLoad;

/// Makes the sound system and the music system objects in `scene` from `assetsDir`/audio, wired to the
/// runtime's mixer buses "SFX" and "Music". Faults of the catalogues are logged as errors. When
/// `readAhead` reads the same folder and still holds its catalogues, they come from it: taken at once
/// when it is done, else handed over on the first frame it is (CatalogueHandover); the systems play
/// nothing until then. Otherwise they are read here.
AudioSystems CreateAudioSystems(engine::Scene& scene, const std::filesystem::path& assetsDir,
                                std::shared_ptr<SoundCatalogueLoad> readAhead = nullptr);

}  // namespace content
