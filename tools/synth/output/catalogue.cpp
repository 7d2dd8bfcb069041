// JSON text for the catalogues, written by hand (the tool uses only the standard library and
// libsndfile). Numbers use the shortest text that reads back to the same double.
#include "synth/output/catalogue.hpp"

#include <charconv>
#include <cstdio>

namespace synth {
namespace {

// std::to_chars adds no terminating zero, so the string's end comes from result.ptr. It also
// ignores the locale, so the decimal separator is a point on every machine, as JSON needs. The
// shortest form of a double takes at most 24 characters, which fits the buffer.
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The character itself follows its backslash, so a"b becomes a\"b inside the outer
            // quotes.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string SoundsJson(const std::vector<GroupEntry>& groups) {
    std::string out = "{\n  \"version\": 1,\n  \"groups\": [\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const GroupEntry& group = groups[g];
        out += "    {\n      \"name\": " + Quoted(group.name) + ",\n";
        out += "      \"maximumInstances\": " + std::to_string(group.maximumInstances) + ",\n";
        out += "      \"effects\": [\n";
        for (std::size_t e = 0; e < group.effects.size(); ++e) {
            const EffectEntry& effect = group.effects[e];
            out += "        {\"file\": " + Quoted(effect.file) +
                   ", \"volumeScale\": " + Number(effect.volumeScale) +
                   ", \"minPitch\": " + Number(effect.minPitch) +
                   ", \"maxPitch\": " + Number(effect.maxPitch) + "}";
            // JSON allows no comma after the last element: with two effects, index 0 ends in a
            // comma and index 1 does not. Comparing e + 1 avoids subtracting from an unsigned
            // size.
            out += e + 1 < group.effects.size() ? ",\n" : "\n";
        }
        out += "      ]\n    }";
        out += g + 1 < groups.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

std::string MusicJson(const std::vector<MusicEntry>& musics) {
    std::string out = "{\n  \"version\": 1,\n  \"musics\": [\n";
    for (std::size_t m = 0; m < musics.size(); ++m) {
        const MusicEntry& music = musics[m];
        out += "    {\"tag\": " + Quoted(music.tag) + ", \"file\": " + Quoted(music.file) +
               ", \"volume\": " + Number(music.volume) +
               ", \"playOnAwake\": " + (music.playOnAwake ? "true" : "false") + "}";
        out += m + 1 < musics.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

}  // namespace synth
