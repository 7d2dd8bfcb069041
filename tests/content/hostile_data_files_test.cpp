// Every reader of the game's data files against hostile and unlucky input: numbers beyond a double,
// integers beyond 64 bits or ones that would wrap, wrong types, missing fields, keys given twice, paths
// out of their folder, and files that are not files at all. Each case lists every fault the reader must
// report (all of them, not only the first), each naming the file and the place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/audio_catalogue.hpp"
#include "content/level_file.hpp"
#include "content/level_list.hpp"
#include "content/lighting_presets.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Readers as text in, every fault out (one line each).
std::string ReadLevel(const std::string& text) {
    // The second argument is just the name that messages carry; no such file is read. A level
    // without faults gives an empty text, which the test below takes as accepted.
    return content::ParseLevel(text, "level.json").DescribeErrors();
}
std::string ReadList(const std::string& text) {
    content::LevelList list;
    std::string error;
    // The parser's result decides, not the error text: an accepted list always gives an empty
    // string, as the test expects of each reader.
    return content::ParseLevelList(text, "levels.json", list, error) ? "" : error;
}
std::string ReadPresets(const std::string& text) {
    std::vector<game::SceneLightSettings> presets;
    std::string error;
    // Same convention as for the list: empty when accepted, otherwise all the faults in one text.
    return content::ParseLightingPresets(text, "lighting.json", presets, error) ? "" : error;
}
// Puts the faults of the catalogue readers, which come as a list, into the single text the other
// readers give. No faults give an empty text.
std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const auto& e : errors)
        text += e + "\n";
    return text;
}
std::string ReadSounds(const std::string& text) {
    std::vector<std::string> errors;
    // The folder does not exist, so an audio file with an acceptable path still fails to open. The
    // returned catalogue is ignored, since this reader keeps what it can and tells the rest
    // through errors.
    content::ParseSoundCatalogue(text, "/nonexistent/catnap-audio", errors);
    return Joined(errors);
}
std::string ReadMusic(const std::string& text) {
    std::vector<std::string> errors;
    // As for the sounds, the folder is missing: the row with m.ogg counts on the "cannot open"
    // fault this causes.
    content::ParseMusicCatalogue(text, "/nonexistent/catnap-audio", errors);
    return Joined(errors);
}

// One row of the table: a text, the reader to give it to and the faults that must come back.
// Holding the reader as a function lets one test body serve all the file formats.
struct HostileCase {
    const char* name;
    std::function<std::string(const std::string&)> read;
    std::string text;
    std::vector<std::string> faults;  // each must appear in the reader's faults
};

// GoogleTest prints a parameter through this. The name alone keeps long texts, such as the 10000
// brackets of the nesting row, out of the test output.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileDataTest : public testing::TestWithParam<HostileCase> {};

// Faults are looked for as parts of the joined text, so a row may give only the start of a
// message. Faults beyond those listed do not fail the test, and their order is not checked.
TEST_P(HostileDataTest, EveryFaultIsToldWithFileAndPlace) {
    const std::string faults = GetParam().read(GetParam().text);
    // Checked first, because an empty text means that the reader accepted the input.
    ASSERT_FALSE(faults.empty()) << "accepted: " << GetParam().text;
    for (const std::string& fault : GetParam().faults)
        EXPECT_NE(faults.find(fault), std::string::npos) << "wanted " << fault << "\ngot:\n" << faults;
}

// The valid opening of a level on a 2 x 1 board, left open after the comma so that a row can add
// its own fields and the closing brace. It is 68 characters long, and the first row's column 115,
// the end of its 1e400, counts from its start: a change in length here moves that number. It must
// also stay above the table, which copies it while being initialized.
const std::string kLevelStart = R"({"version": 1, "board": {"columns": 2, "rows": 1}, "cells": [".."], )";

// The numbers are chosen so that a careless conversion would hide the fault. 4294967296 is 2^32
// and would wrap to column 0, a valid one; 18446744073709551611 is 2^64 - 5 and would wrap to -5.
// In the balance row, adding 2147483647 and 1024 would overflow a 32-bit int, while cat ID 2 adds
// up to 1024 + 1024 = 2048. 1e400 is too large for a double and is refused as JSON, with line and
// column; 1e39 fits a double but not a float, so it is refused at its field.
const HostileCase kHostileCases[] = {
    // --- level files ---
    {"LevelNumberBeyondADouble",
     ReadLevel,
     kLevelStart + R"("cats": [{"id": 1, "at": [0, 0], "speed": 1e400}]})",
     {"level.json: line 1, column 115: not valid JSON: a number too large to read"}},
    {"LevelIntegersThatWouldWrap",
     ReadLevel,
     kLevelStart + R"("cats": [{"id": 18446744073709551611, "at": [4294967296, 0]}],
                      "boxes": [{"cells": [[1, 0]], "accepts": [{"id": 1, "count": 18446744073709551615}]}]})",
     {"level.json: cats[0].id: must be between 1 and 10, found 18446744073709551611",
      "level.json: cats[0].at[0]: must be a whole number from -2147483648 to 2147483647, found 4294967296",
      "level.json: boxes[0].accepts[0].count: must be between 1 and 1024, found "
      "18446744073709551615"}},
    {"LevelWrongTypesAndMissingFields",
     ReadLevel,
     R"({"version": "1", "board": {"columns": 3}, "cells": {}, "cats": [7], "boxes": [{"cells": [[0, 0]]}],
         "tutorial": "yes", "hints": {"hintFrequency": -1}})",
     {"level.json: version: must be a whole number, found the text \"1\"",
      "level.json: board: missing field \"rows\"", "level.json: cells: must be an array, found an object",
      "level.json: cats[0]: must be an object, found 7", "level.json: boxes[0]: missing field \"accepts\"",
      "level.json: tutorial: must be true or false",
      "level.json: hints.hintFrequency: must be above 0, found -1"}},
    {"LevelDuplicateKey",
     ReadLevel,
     R"({"version": 1, "board": {"columns": 2, "rows": 1, "rows": 1}})",
     {"level.json: board: field \"rows\" appears twice"}},
    {"LevelBalanceCountedWithoutOverflow",
     ReadLevel,
     kLevelStart + R"("cats": [{"id": 1, "at": [0, 0]}], "boxes": [
         {"cells": [[1, 0]], "accepts": [{"id": 1, "count": 2147483647}, {"id": 2, "count": 1024}]},
         {"cells": [[1, 0]], "accepts": [{"id": 1, "count": 1024}, {"id": 2, "count": 1024}]}]})",
     {"level.json: boxes[0].accepts[0].count: must be between 1 and 1024, found 2147483647",
      "level.json: cat ID 2: 0 cats on the board, but the boxes accept 2048"}},
    {"LevelBoxesBeyondAnyBoardOrWithGaps",
     ReadLevel,
     R"({"version": 1, "board": {"columns": 3, "rows": 2}, "cells": ["...", "..."],
         "cats": [{"id": 1, "at": [1, 0]}, {"id": 1, "at": [1, 1]}], "boxes": [
         {"cells": [[0, 0], [2, 0]], "accepts": [{"id": 1, "count": 1}], "slots": 2000000000},
         {"cells": [[0, 1], [2, 1], [2, 0]], "accepts": [{"id": 1, "count": 1}]}]})",
     {"level.json: boxes[0].cells: must fill a rectangle: 2 cells span 3 x 1 cells from [0, 0]",
      "level.json: boxes[0].slots: must be between 1 and 1024, found 2000000000",
      "level.json: boxes[1].cells: must fill a rectangle: 3 cells span 3 x 2 cells from [0, 0]"}},
    // --- the level list ---
    {"ListNumberBeyondADouble",
     ReadList,
     R"({"version": 1, "loopedLevelStartIndex": -1e400, "levels": []})",
     {"levels.json: line 1, column 46: not valid JSON: a number too large to read"}},
    {"ListEveryFaultOfEveryEntry",
     ReadList,
     R"({"version": 1, "loopedLevelStartIndex": 18446744073709551611, "levels": [
         {"scene": 7}, {"scene": "../../home/x.json"}, {"scene": "/etc/passwd"},
         {"scene": "a.json", "localLevelIndex": -1, "generatedName": []}, "b.json", {}]})",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message split over two lines
     {"levels.json: loopedLevelStartIndex: must be a whole number from 0 to 2147483647, found "
      "18446744073709551611",
      "levels.json: levels[0].scene: must be a string, found 7",
      "levels.json: levels[1].scene: must be a relative path inside its folder",
      "levels.json: levels[2].scene: must be a relative path inside its folder",
      "levels.json: levels[3].localLevelIndex: must be at least 0, found -1",
      "levels.json: levels[3].generatedName: must be a string, found an array",
      "levels.json: levels[4]: must be an object, found the text \"b.json\"",
      "levels.json: levels[5]: missing field \"scene\""}},
    {"ListMissingAndDuplicate",
     ReadList,
     R"({"levels": [], "levels": []})",
     {"levels.json: field \"levels\" appears twice", "levels.json: missing field \"version\""}},
    // --- lighting presets ---
    {"PresetsNumberBeyondADouble",
     ReadPresets,
     R"({"version": 1, "presets": [{"name": "A", "fogDensity": 1e999}]})",
     {"lighting.json: line 1, column 60: not valid JSON: a number too large to read"}},
    {"PresetsEveryFault",
     ReadPresets,
     R"({"version": 1, "presets": [
         {"name": "A", "ambientMode": 18446744073709551611, "fogColor": [1, 2], "useFog": "yes",
          "ambientColor": [1, 1, 1e39, 1]},
         {"name": "A", "fogDensity": -1, "fogEndDistance": 1e300}, {"skyboxMaterial": 3}]})",
     {"lighting.json: presets[0].ambientMode: must be a whole number from -2147483648 to 2147483647",
      "lighting.json: presets[0].fogColor: must be a colour [r, g, b, a], found an array",
      "lighting.json: presets[0].useFog: must be true or false, found the text \"yes\"",
      "lighting.json: presets[0].ambientColor[2]: must be a number from",
      "lighting.json: presets[1].name: \"A\" is already the name of presets[0]",
      "lighting.json: presets[1].fogDensity: must be a number from 0 to",
      "lighting.json: presets[1].fogEndDistance", "lighting.json: presets[2]: missing field \"name\"",
      "lighting.json: presets[2].skyboxMaterial: must be a string, found 3"}},
    {"PresetsWrongVersionType",
     ReadPresets,
     R"({"version": true, "presets": {}})",
     {"lighting.json: version: must be a whole number, found true",
      "lighting.json: presets: must be an array, found an object"}},
    // --- sound and music catalogues ---
    {"SoundsNumberBeyondADouble",
     ReadSounds,
     R"({"version": 1, "groups": [{"name": "A", "maximumInstances": 1e400}]})",
     {"sounds.json: line 1, column 65: not valid JSON: a number too large to read"}},
    {"SoundsEveryFault",
     ReadSounds,
     R"({"version": 1, "groups": [
         {"name": "A", "maximumInstances": 18446744073709551611,
          "effects": [{"file": "../../etc/passwd", "volumeScale": "loud", "maxPitch": 1e300}]},
         {"effects": [{"file": "/dev/zero", "minPitch": 0}]}, {"name": 3, "effects": 4}]})",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message split over two lines
     {"sounds.json: groups[0].maximumInstances: must be between 1 and 1000, found 18446744073709551611; 10 "
      "is used",
      "sounds.json: groups[0].effects[0].file: must be a relative path inside its folder",
      "sounds.json: groups[0].effects[0].volumeScale: must be a number, found the text \"loud\"; 1 is used",
      "sounds.json: groups[0].effects[0].maxPitch: must be a number from 0.1 to 3, found 1e+300; 1 is used",
      "sounds.json: groups[1].name: missing or empty; the group is left out",
      "sounds.json: groups[1].effects[0].file: must be a relative path inside its folder",
      "sounds.json: groups[1].effects[0].minPitch: must be a number from 0.1 to 3, found 0; 1 is used",
      "sounds.json: groups[2].name: must be a string, found 3; the group is left out",
      "sounds.json: groups[2].effects: must be an array, found 4"}},
    {"MusicEveryFault",
     ReadMusic,
     R"({"version": 1, "musics": [{"tag": 5, "file": "m.ogg", "volume": 1e300, "playOnAwake": "yes", "loop": 1}, {}]})",
     {"music.json: musics[0].tag: must be a string, found 5", "music.json: musics[0].loop: unknown field",
      "music.json: musics[0]: cannot open m.ogg",
      "music.json: musics[0].volume: must be a number from 0 to 1, found 1e+300; 1 is used",
      "music.json: musics[0].playOnAwake: must be true or false, found the text \"yes\"; false is used",
      "music.json: musics[1]: missing field \"tag\"", "music.json: musics[1]: missing field \"file\""}},
    {"MusicDeepNesting",
     ReadMusic,
     std::string(5000, '[') + std::string(5000, ']'),
     {"music.json: arrays and objects are nested more than 64 deep"}},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, HostileDataTest, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- files that are not files --------------------------------------------------------------------

struct FileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;  // puts something that is not a data file at `file`
    // The text that must follow the file's name and a colon in each loader's message; it may stop
    // before the message ends.
    const char* reason;
};

// A row holds a function, which has no useful printed form, so its name stands for it.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class NotADataFileTest : public testing::TestWithParam<FileCase> {};

// Each loader, given the odd file, returns at once with a fault naming the file: no hang on a FIFO,
// no endless read of /dev/zero, no huge allocation.
TEST_P(NotADataFileTest, EveryLoaderRefusesItWithTheFileName) {
    testing_support::TempDir dir;
    // The makers create only the file itself, so the folder for the two catalogues has to be there
    // first.
    fs::create_directories(dir / "audio");
    // One odd file for each of the five loaders, under the name that loader is given or looks for
    // in its folder.
    for (const char* name :
         {"level.json", "levels.json", "lighting.json", "audio/sounds.json", "audio/music.json"})
        GetParam().make(dir / name);

    // This loader and the next two must name the file by its full path, followed by the reason.
    const auto level = content::LoadLevelFile((dir / "level.json").string());
    ASSERT_FALSE(level.ok());
    EXPECT_NE(level.DescribeErrors().find((dir / "level.json").string() + ": " + GetParam().reason),
              std::string::npos)
        << level.DescribeErrors();

    content::LevelList list;
    std::string error;
    EXPECT_FALSE(content::LoadLevelList(dir / "levels.json", list, error));
    EXPECT_NE(error.find((dir / "levels.json").string() + ": " + GetParam().reason), std::string::npos)
        << error;

    std::vector<game::SceneLightSettings> presets;
    // The error text from the level list is still in this string, but it names levels.json, so it
    // cannot satisfy the check for lighting.json below.
    EXPECT_FALSE(content::LoadLightingPresets(dir / "lighting.json", presets, error));
    EXPECT_NE(error.find((dir / "lighting.json").string() + ": " + GetParam().reason), std::string::npos)
        << error;

    std::vector<std::string> errors;
    // The pack is dereferenced without a check: even when the catalogue cannot be read, the loader
    // has to return one, only without groups.
    EXPECT_TRUE(content::LoadSoundCatalogue(dir / "audio", errors)->soundEffectGroups.empty());
    EXPECT_TRUE(content::LoadMusicCatalogue(dir / "audio", errors).empty());
    // Both loaders add to one list, sounds first, and each must give exactly one fault. The
    // assertion also guards the two index accesses below.
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    // The catalogues are named by file name alone, without the folder, and the message must start
    // with it.
    EXPECT_EQ(errors[0].rfind(std::string("sounds.json: ") + GetParam().reason, 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(std::string("music.json: ") + GetParam().reason, 0), 0u) << errors[1];
}

// Each row would trap a reader that simply opens the path and reads to the end. Opening a FIFO for
// reading blocks until something opens it for writing, and /dev/zero never ends. The device is
// reached through a symbolic link, so the reason has to describe the link's target and not the
// link. The last row is a regular file and is refused for its size alone.
const FileCase kFileCases[] = {
    {"Fifo", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is a FIFO, not a regular file"},
    {"EndlessDevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
     "is a character device, not a regular file"},
    {"Folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a regular file"},
    {"Huge",
     [](const fs::path& f) {
         std::ofstream out(f, std::ios::binary);
         // Seeking does not change the file's size; the single byte written next does. It lands at
         // offset 2^30 = 1073741824, which makes the file 1073741825 bytes long, the number in the
         // expected reason.
         out.seekp((std::streamoff{1} << 30));  // a sparse gigabyte
         out.put('}');
     },
     "is 1073741825 bytes, more than the"},
};

// Runs the test once per kind of odd file, with all five loaders in each run.
INSTANTIATE_TEST_SUITE_P(Table, NotADataFileTest, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
