// The fuzz targets: one function per reader of outside data. Each takes any bytes, runs them through
// the reader as the game would, and checks the reader's promises (nothing thrown, faults named with the
// file, accepted data that writes and reads back the same). It returns an empty string when every
// promise held, otherwise the broken one. The libFuzzer programs (fuzz_main.cpp) and the corpus replay
// test (tests/fuzz) call the same functions, so a crash kept in fuzz/crashes/ is a test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catnap_fuzz {

using FuzzFunction = std::string (*)(std::string_view input);

struct FuzzTarget {
    const char* name;  ///< the folder name under fuzz/seeds/ and fuzz/crashes/, and the program fuzz_<name>
    FuzzFunction run;
};

std::string FuzzLevelFile(std::string_view input);
std::string FuzzLevelList(std::string_view input);
std::string FuzzLightingPresets(std::string_view input);
std::string FuzzAudioCatalogue(std::string_view input);
std::string FuzzPreferences(std::string_view input);
std::string FuzzLevelSnapshot(std::string_view input);
std::string FuzzVorbisSoundFile(std::string_view input);

/// Every target, for the replay test.
const std::vector<FuzzTarget>& AllFuzzTargets();

}  // namespace catnap_fuzz
