// Sound and music catalogues.
#include "content/audio_catalogue.hpp"

#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "game/audio/music_system.hpp"
#include "game/audio/sound_system.hpp"

namespace content {

using nlohmann::json;

namespace {

/// A catalogue file being read: its name for messages, its folder, and the clips read so far.
struct Reader {
    std::string fileName;
    std::filesystem::path audioDir;
    std::vector<std::string>& errors;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;

    void Fault(const std::string& where, const std::string& what) {
        errors.push_back(fileName + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    /// The whole document, or null after reporting why not.
    std::optional<json> Open(const char* listKey) {
        const auto path = audioDir / fileName;
        std::ifstream in(path);
        if (!in) {
            Fault("", "cannot open " + path.string());
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        json doc;
        try {
            doc = json::parse(text.str());
        } catch (const json::parse_error& e) {
            Fault("", std::string("not valid JSON: ") + e.what());
            return std::nullopt;
        }
        if (!doc.is_object()) {
            Fault("", "expected an object at the top level");
            return std::nullopt;
        }
        if (!doc.contains("version") || !doc["version"].is_number_integer() ||
            doc["version"].get<int>() != 1) {
            Fault("version", "missing or not 1");
            return std::nullopt;
        }
        if (!doc.contains(listKey) || !doc[listKey].is_array()) {
            Fault(listKey, "missing or not an array");
            return std::nullopt;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "version" && it.key() != listKey)
                Fault(it.key(), "unknown field");
        }
        return doc;
    }

    /// The clip of an entry's "file", or null after reporting why not. A `streamed` clip is decoded
    /// while it plays (music: long, and only ever heard from the start).
    std::shared_ptr<engine::AudioClip> Clip(const json& entry, const std::string& where,
                                            bool streamed = false) {
        if (!entry.contains("file") || !entry["file"].is_string() ||
            entry["file"].get<std::string>().empty()) {
            Fault(where + ".file", "missing or not a path");
            return nullptr;
        }
        const std::string file = entry["file"].get<std::string>();
        if (auto it = clips.find(file); it != clips.end())
            return it->second;
        const auto full = audioDir / file;
        std::string error;
        auto clip =
            streamed ? engine::AudioClip::OpenStreamed(full, error) : engine::AudioClip::Load(full, error);
        if (!clip) {
            // Name the file as the catalogue does, relative to the audio folder.
            for (std::size_t at; (at = error.find(full.string())) != std::string::npos;)
                error.replace(at, full.string().size(), file);
            Fault(where, error);
            return nullptr;
        }
        clips.emplace(file, clip);
        return clip;
    }

    /// A number field within [lo, hi], or `fallback` after reporting a bad one.
    float Number(const json& entry, const std::string& where, const char* key, float fallback, float lo,
                 float hi) {
        if (!entry.contains(key))
            return fallback;
        const json& v = entry[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
            std::ostringstream range;
            range << "not a number from " << lo << " to " << hi << "; " << fallback << " is used";
            Fault(where + "." + key, range.str());
            return fallback;
        }
        return v.get<float>();
    }

    void UnknownFields(const json& entry, const std::string& where,
                       std::initializer_list<const char*> known) {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok)
                Fault(where + "." + it.key(), "unknown field");
        }
    }
};

bool Blank(const std::string& s) {
    for (unsigned char c : s) {
        if (!std::isspace(c))
            return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<game::SoundPackSO> LoadSoundCatalogue(const std::filesystem::path& audioDir,
                                                      std::vector<std::string>& errors) {
    auto pack = std::make_shared<game::SoundPackSO>();
    Reader r{"sounds.json", audioDir, errors, {}};
    auto doc = r.Open("groups");
    if (!doc)
        return pack;
    std::map<std::string, int> seen;
    int gi = 0;
    for (const json& g : (*doc)["groups"]) {
        const std::string where = "groups[" + std::to_string(gi++) + "]";
        if (!g.is_object()) {
            r.Fault(where, "expected an object");
            continue;
        }
        r.UnknownFields(g, where, {"name", "maximumInstances", "effects"});
        if (!g.contains("name") || !g["name"].is_string() || Blank(g["name"].get<std::string>())) {
            r.Fault(where + ".name", "missing or empty; the group is left out");
            continue;
        }
        const std::string name = g["name"].get<std::string>();
        if (auto it = seen.find(name); it != seen.end()) {
            r.Fault(where + ".name", "\"" + name + "\" is already the name of groups[" +
                                         std::to_string(it->second) + "]; the group is left out");
            continue;
        }
        seen.emplace(name, gi - 1);
        game::SoundEffectGroup* group = pack->AddNewEmptyGroup();
        group->name = name;
        if (g.contains("maximumInstances")) {
            if (!g["maximumInstances"].is_number_integer() || g["maximumInstances"].get<long long>() < 1 ||
                g["maximumInstances"].get<long long>() > 1000) {
                r.Fault(where + ".maximumInstances", "not an integer from 1 to 1000; 10 is used");
            } else {
                group->maximumInstances = g["maximumInstances"].get<int>();
            }
        }
        if (!g.contains("effects") || !g["effects"].is_array()) {
            r.Fault(where + ".effects", "missing or not an array");
            continue;
        }
        int ei = 0;
        for (const json& e : g["effects"]) {
            const std::string at = where + ".effects[" + std::to_string(ei++) + "]";
            if (!e.is_object()) {
                r.Fault(at, "expected an object");
                continue;
            }
            r.UnknownFields(e, at, {"file", "volumeScale", "minPitch", "maxPitch"});
            auto clip = r.Clip(e, at);
            if (!clip)
                continue;
            game::SoundEffect* effect = group->AddNewEffect();
            effect->audioClip = std::move(clip);
            effect->volumeScale = r.Number(e, at, "volumeScale", 1.0f, 0.0f, 1.0f);
            effect->minPitch = r.Number(e, at, "minPitch", 1.0f, 0.1f, 3.0f);
            effect->maxPitch = r.Number(e, at, "maxPitch", 1.0f, 0.1f, 3.0f);
            if (effect->minPitch > effect->maxPitch) {
                r.Fault(at, "minPitch is above maxPitch; the two are swapped");
                std::swap(effect->minPitch, effect->maxPitch);
            }
        }
        if (group->SoundEffects().empty())
            r.Fault(where, "\"" + name + "\" has no playable effect and stays silent");
    }
    return pack;
}

std::vector<game::MusicInfo> LoadMusicCatalogue(const std::filesystem::path& audioDir,
                                                std::vector<std::string>& errors) {
    std::vector<game::MusicInfo> musics;
    Reader r{"music.json", audioDir, errors, {}};
    auto doc = r.Open("musics");
    if (!doc)
        return musics;
    int mi = 0;
    for (const json& m : (*doc)["musics"]) {
        const std::string where = "musics[" + std::to_string(mi++) + "]";
        if (!m.is_object()) {
            r.Fault(where, "expected an object");
            continue;
        }
        r.UnknownFields(m, where, {"tag", "file", "volume", "playOnAwake"});
        game::MusicInfo info;
        if (m.contains("tag") && m["tag"].is_string()) {
            info.tag = m["tag"].get<std::string>();
        } else {
            r.Fault(where + ".tag", "missing or not a string");
        }
        info.music = r.Clip(m, where, true);
        info.volume = r.Number(m, where, "volume", 1.0f, 0.0f, 1.0f);
        if (m.contains("playOnAwake")) {
            if (m["playOnAwake"].is_boolean()) {
                info.playOnAwake = m["playOnAwake"].get<bool>();
            } else {
                r.Fault(where + ".playOnAwake", "not true or false; false is used");
            }
        }
        musics.push_back(std::move(info));
    }
    return musics;
}

AudioSystems CreateAudioSystems(engine::Scene& scene, const std::filesystem::path& assetsDir) {
    engine::Runtime* rt = scene.runtime() ? scene.runtime() : engine::Runtime::Current();
    engine::AudioMixer& mixer = engine::AudioSystem::Of(*rt).mixer();
    const auto audioDir = assetsDir / "audio";
    std::vector<std::string> errors;
    AudioSystems made;

    made.soundSystem = scene.CreateObject("SoundSystem");
    {
        // Wire everything before the systems wake up, in case the scene is already live.
        engine::SuspendGuard hold(scene, made.soundSystem);
        auto* sounds = made.soundSystem->AddComponent<game::SoundSystem>();
        sounds->soundPackSO = LoadSoundCatalogue(audioDir, errors);
        sounds->audioMixerGroup = mixer.FindGroup("SFX");
        sounds->voiceTemplate = std::make_shared<engine::Template>("Voice");
        sounds->voiceTemplate->root()->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    }
    made.musicSystem = scene.CreateObject("MusicSystem");
    {
        engine::SuspendGuard hold(scene, made.musicSystem);
        auto* music = made.musicSystem->AddComponent<game::MusicSystem>();
        music->Musics = LoadMusicCatalogue(audioDir, errors);
        music->audioMixerGroup = mixer.FindGroup("Music");
    }
    for (const std::string& e : errors)
        rt->log().Error(e);
    return made;
}

}  // namespace content
