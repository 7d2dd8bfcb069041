// Replays every kept input of the fuzz targets in the normal suites: the crash corpus (fuzz/crashes/,
// inputs that once broke a reader), the hand-made seeds (fuzz/seeds/) and every shipped data file, each
// through every target. A broken promise names the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz_targets.hpp"

namespace catnap_fuzz {
// A failing target is printed by its name, not as the bytes of the struct.
void PrintTo(const FuzzTarget& target, std::ostream* os) {
    *os << target.name;
}
}  // namespace catnap_fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().filename().string().front() != '.')
            files.push_back(it->path());
    }
    return files;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FuzzCorpusReplayTest : public testing::TestWithParam<catnap_fuzz::FuzzTarget> {};

TEST_P(FuzzCorpusReplayTest, EveryKeptInputKeepsThePromises) {
    const catnap_fuzz::FuzzTarget& target = GetParam();
    const fs::path fuzzDir = CATNAP_FUZZ_DIR;
    std::vector<fs::path> inputs = FilesUnder(fuzzDir / "crashes" / target.name);
    for (const auto& f : FilesUnder(fuzzDir / "seeds" / target.name))
        inputs.push_back(f);
    for (const auto& f : FilesUnder(CATNAP_TEST_ASSETS_DIR)) {
        if (f.extension() == ".json")
            inputs.push_back(f);
    }
    ASSERT_GT(inputs.size(), 40u) << "the shipped files and seeds are missing";
    for (const fs::path& input : inputs)
        EXPECT_EQ(target.run(ReadBytes(input)), "") << input;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusReplayTest, testing::ValuesIn(catnap_fuzz::AllFuzzTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
