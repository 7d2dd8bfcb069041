// Sound and music catalogues.
#include "content/audio_catalogue.hpp"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <optional>

#include "content/catalogue_handover.hpp"
#include "content/json_document.hpp"
#include "content/json_field.hpp"
#include "content/sound_catalogue_load.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"

namespace content {

namespace {

// The catalogues list a few dozen short entries.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{1} << 20;

/// A catalogue file being read: the document, its folder, and the clips read so far.
class Reader {
public:
    /// Reads `fileName` in `audioDir`.
    Reader(const std::filesystem::path& audioDir, const char* fileName)
        : audioDir_(audioDir), doc_(JsonDocument::Load(audioDir / fileName, kMaxCatalogueBytes, fileName)) {}
    /// Reads the text of `fileName`, whose clips lie in `audioDir`.
    Reader(std::string_view text, const std::filesystem::path& audioDir, const char* fileName)
        : audioDir_(audioDir), doc_(JsonDocument::Parse(text, fileName)) {}

    /// The list `listKey` of a version 1 catalogue; nothing (after a fault) for any other file.
    std::vector<JsonField> Entries(const char* listKey) {
        const JsonField root = doc_.root();
        // An empty list makes the callers' loops run zero times, so a file refused here yields an
        // empty catalogue and still has its faults reported.
        if (!root.Fields({"version", listKey}))
            return {};
        const auto version = root["version"].Int();
        if (!version)
            return {};
        // Version 2, for example, gives one fault and no entries, so nothing in the file is judged
        // by the rules of version 1.
        if (*version != 1) {
            root["version"].Fault(
                fmt::format("unsupported version {}; this build reads version 1", *version));
            return {};
        }
        return root[listKey].Items();
    }

    /// The clip of an entry's "file", or null after noting why not. A `streamed` clip is decoded while
    /// it plays (music: long, and only ever heard from the start).
    std::shared_ptr<engine::AudioClip> Clip(const JsonField& entry, bool streamed = false) {
        const auto file = entry["file"].RelativePath();
        if (!file)
            return nullptr;
        // Entries that name the same file share one clip. The key is the path alone and leaves out
        // `streamed`, so one reader must ask for one kind only, as the two functions below do:
        // effects loaded whole, music streamed.
        if (auto it = clips_.find(*file); it != clips_.end())
            return it->second;
        const auto full = audioDir_ / *file;
        std::string error;
        auto clip =
            streamed ? engine::AudioClip::OpenStreamed(full, error) : engine::AudioClip::Load(full, error);
        // A failed clip is not remembered, so each entry that names the same bad file tries it
        // again and gets a fault of its own.
        if (!clip) {
            // Name the file as the catalogue does, relative to the audio folder.
            for (std::size_t at; (at = error.find(full.string())) != std::string::npos;)
                error.replace(at, full.string().size(), *file);
            entry.Fault(error);
            return nullptr;
        }
        clips_.emplace(*file, clip);
        return clip;
    }

    /// Every fault of the file, one text each.
    void Report(std::vector<std::string>& errors) const {
        // Faults gather in the document while its fields are read, clip faults included, so this
        // has to be called after the last entry. It appends and leaves earlier texts in `errors`
        // alone.
        for (const DataFault& f : doc_.faults())
            errors.push_back(f.Describe());
    }

private:
    std::filesystem::path audioDir_;
    JsonDocument doc_;
    // Keyed by the path as the catalogue spells it. The clips are shared, so those handed out
    // outlive the reader.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
};

// True for an empty string as well. The characters are taken as unsigned because std::isspace is
// undefined for negative values, which the bytes of non-ASCII UTF-8 text are where char is signed.
bool Blank(const std::string& s) {
    for (unsigned char c : s) {
        if (!std::isspace(c))
            return false;
    }
    return true;
}

// A number that cannot be used falls back to 1 and the effect stays; an entry with wrong fields or
// without a clip is dropped. The group can therefore end up empty, which ReadSoundCatalogue looks
// for.
void ReadEffects(Reader& r, const JsonField& effects, game::SoundEffectGroup& group) {
    for (const JsonField& e : effects.Items()) {
        if (!e.Fields({"file"}, {"volumeScale", "minPitch", "maxPitch"}))
            continue;
        // Every field is checked, even when the clip then turns out unreadable.
        const float volumeScale = e["volumeScale"].Float(0.0f, 1.0f, "1 is used").value_or(1.0f);
        const float minPitch = e["minPitch"].Float(0.1f, 3.0f, "1 is used").value_or(1.0f);
        const float maxPitch = e["maxPitch"].Float(0.1f, 3.0f, "1 is used").value_or(1.0f);
        auto clip = r.Clip(e);
        if (!clip)
            continue;
        // Added only once the clip is there, because the group has no step here to take an effect
        // back out.
        game::SoundEffect* effect = group.AddNewEffect();
        effect->audioClip = std::move(clip);
        effect->volumeScale = volumeScale;
        effect->minPitch = minPitch;
        effect->maxPitch = maxPitch;
        // The defaults take part too: an entry with only minPitch 1.2 meets the default maxPitch
        // of 1, is faulted, and ends with the range 1 to 1.2.
        if (effect->minPitch > effect->maxPitch) {
            e.Fault("minPitch is above maxPitch; the two are swapped");
            std::swap(effect->minPitch, effect->maxPitch);
        }
    }
}

// A group with wrong fields is skipped whole. One with an unusable name is read to the end for its
// faults but does not enter the pack.
std::shared_ptr<game::SoundPackSO> ReadSoundCatalogue(Reader& r, std::vector<std::string>& errors) {
    auto pack = std::make_shared<game::SoundPackSO>();
    std::map<std::string, std::string> seen;  // group name -> place of its first group
    for (const JsonField& g : r.Entries("groups")) {
        if (!g.Fields({"effects"}, {"name", "maximumInstances"}))
            continue;
        const auto name = g["name"].String("the group is left out");
        bool keep = name.has_value();
        // A name that is present but gave no string passes both branches: `keep` is already false,
        // and String was given the text for that case, so no second fault is added here.
        if (!g["name"].present() || (name && Blank(*name))) {
            g["name"].Fault("missing or empty; the group is left out");
            keep = false;
        } else if (name) {
            // emplace leaves an existing entry as it is, so a third group of the same name is also
            // told the place of the first, which is the one that stays. Names are compared
            // exactly, including case and spaces.
            if (auto [it, fresh] = seen.emplace(*name, g.place()); !fresh) {
                g["name"].Fault(fmt::format("\"{}\" is already the name of {}; the group is left out", *name,
                                            it->second));
                keep = false;
            }
        }
        // A group left out is still read into a scratch group, so its other faults are told too.
        game::SoundEffectGroup scratch;
        // The rest of the loop works through this pointer and need not know whether the group is
        // kept; what goes into the scratch group is gone at the end of the turn.
        game::SoundEffectGroup* group = keep ? pack->AddNewEmptyGroup() : &scratch;
        group->name = name.value_or("");
        // The fallback is the limit the new group already carries, while the fault text names it
        // as 10, so the two must be changed together.
        group->maximumInstances =
            g["maximumInstances"].Int(1, 1000, "10 is used").value_or(group->maximumInstances);
        ReadEffects(r, g["effects"], *group);
        // `keep` is true only when the name holds a value, so `*name` may be read in the text
        // below. The group stays in the pack, unlike one with a bad name.
        if (keep && group->SoundEffects().empty() && g["effects"].present())
            g.Fault("\"" + *name + "\" has no playable effect and stays silent");
    }
    r.Report(errors);
    return pack;
}

// More lenient than the sound catalogue: once its fields pass, an entry is kept even with an empty
// tag or a null clip, and repeated tags are not looked for.
std::vector<game::MusicInfo> ReadMusicCatalogue(Reader& r, std::vector<std::string>& errors) {
    std::vector<game::MusicInfo> musics;
    for (const JsonField& m : r.Entries("musics")) {
        if (!m.Fields({"tag", "file"}, {"volume", "playOnAwake"}))
            continue;
        game::MusicInfo info;
        info.tag = m["tag"].String().value_or("");
        info.music = r.Clip(m, true);
        info.volume = m["volume"].Float(0.0f, 1.0f, "1 is used").value_or(1.0f);
        info.playOnAwake = m["playOnAwake"].Bool("false is used").value_or(false);
        musics.push_back(std::move(info));
    }
    r.Report(errors);
    return musics;
}

}  // namespace

std::shared_ptr<game::SoundPackSO> LoadSoundCatalogue(const std::filesystem::path& audioDir,
                                                      std::vector<std::string>& errors) {
    Reader r(audioDir, "sounds.json");
    return ReadSoundCatalogue(r, errors);
}

// Only the catalogue comes from `text`; its clips are still opened from disk. The file name given
// to the reader just labels the faults.
std::shared_ptr<game::SoundPackSO> ParseSoundCatalogue(std::string_view text,
                                                       const std::filesystem::path& audioDir,
                                                       std::vector<std::string>& errors) {
    Reader r(text, audioDir, "sounds.json");
    return ReadSoundCatalogue(r, errors);
}

std::vector<game::MusicInfo> LoadMusicCatalogue(const std::filesystem::path& audioDir,
                                                std::vector<std::string>& errors) {
    Reader r(audioDir, "music.json");
    return ReadMusicCatalogue(r, errors);
}

std::vector<game::MusicInfo> ParseMusicCatalogue(std::string_view text, const std::filesystem::path& audioDir,
                                                 std::vector<std::string>& errors) {
    Reader r(text, audioDir, "music.json");
    return ReadMusicCatalogue(r, errors);
}

AudioSystems CreateAudioSystems(engine::Scene& scene, const std::filesystem::path& assetsDir,
                                std::shared_ptr<SoundCatalogueLoad> readAhead) {
    // The scene's own runtime goes first. One of the two must exist, since it is used at once for
    // the mixer and at the end for the log.
    engine::Runtime* rt = scene.runtime() ? scene.runtime() : engine::Runtime::Current();
    engine::AudioMixer& mixer = engine::AudioSystem::Of(*rt).mixer();
    const auto audioDir = assetsDir / "audio";
    std::vector<std::string> errors;
    AudioSystems made;
    // Paths are compared as spelled, without resolving them, so the read-ahead must have been
    // given the folder in the same form. The reset drops only this function's share of it.
    if (readAhead && readAhead->audioDir() != audioDir)
        readAhead.reset();  // another folder's: left alone
    // Still being read (or not yet started): handed over once it is there.
    const bool later = readAhead && !readAhead->Ready();

    made.soundSystem = scene.CreateObject("SoundSystem");
    {
        // Wire everything before the systems wake up, in case the scene is already live.
        engine::SuspendGuard hold(scene, made.soundSystem);
        auto* sounds = made.soundSystem->AddComponent<game::SoundSystem>();
        if (readAhead && !later)
            sounds->soundPackSO = readAhead->Take(errors);
        // The pack is still null here when there was no read-ahead or when Take had none to give;
        // either way the file is read on the spot.
        if (!sounds->soundPackSO && !later)
            sounds->soundPackSO = LoadSoundCatalogue(audioDir, errors);
        sounds->audioMixerGroup = mixer.FindGroup("SFX");
        sounds->voiceTemplate = std::make_shared<engine::Template>("Voice");
        // Turned off on the template so that a voice made from it does not start playing by
        // itself.
        sounds->voiceTemplate->root()->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        // The component keeps its own share of the read-ahead, which therefore lives on after this
        // function returns.
        if (later)
            made.soundSystem->AddComponent<CatalogueHandover>()->readings = readAhead;
    }
    made.musicSystem = scene.CreateObject("MusicSystem");
    {
        engine::SuspendGuard hold(scene, made.musicSystem);
        auto* music = made.musicSystem->AddComponent<game::MusicSystem>();
        // Uses the answer taken once above, not a fresh Ready(): if the reading finished in
        // between, the sounds would be waiting for the handover while the music was already taken
        // here.
        if (!later) {
            std::optional<std::vector<game::MusicInfo>> musics;
            if (readAhead)
                musics = readAhead->TakeMusic(errors);
            // An optional without a value means there was nothing to take, so the file is read. An
            // empty list counts as taken and is not read a second time.
            music->Musics = musics ? std::move(*musics) : LoadMusicCatalogue(audioDir, errors);
        }
        music->audioMixerGroup = mixer.FindGroup("Music");
    }
    // While a read-ahead is pending this list is empty, as neither catalogue was taken or read
    // above.
    for (const std::string& e : errors)
        rt->log().Error(e);
    return made;
}

}  // namespace content
