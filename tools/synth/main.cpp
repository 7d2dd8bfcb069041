// catnap-synth: renders every sound effect and music track of the game, and the catalogues that name
// them, into an audio folder. Usage: catnap-synth [--seed N] [--out DIR]. The same seed always gives
// byte-identical files, so the assets in the repository can be regenerated and checked.
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/standard_output.hpp"
#include "synth/output/game_audio.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: catnap-synth [--seed N] [--out DIR]\n"
    "  --seed N   random seed for noise and humanised timing (default 829353)\n"
    "  --out DIR  audio folder to write into (default assets/audio)\n";

bool ParseSeed(std::string_view text, std::uint64_t& seed) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

int Run(int argc, char** argv) {
    std::uint64_t seed = synth::kDefaultSeed;
    std::filesystem::path out = "assets/audio";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if ((arg == "--seed" || arg == "--out") && i + 1 >= argc) {
            std::cerr << "catnap-synth: " << arg << " needs a value\n" << kUsage;
            return 2;
        }
        if (arg == "--seed") {
            const std::string_view value = argv[++i];
            if (!ParseSeed(value, seed)) {
                std::cerr << "catnap-synth: --seed wants a non-negative whole number, got '" << value
                          << "'\n";
                return 2;
            }
        } else if (arg == "--out") {
            out = argv[++i];
            // An empty name would write every sound into the current folder.
            if (out.empty()) {
                std::cerr << "catnap-synth: --out: needs the name of a folder, not \"\"\n" << kUsage;
                return 2;
            }
        } else {
            std::cerr << "catnap-synth: unknown argument '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    try {
        for (const synth::WrittenFile& file : synth::WriteGameAudio(out, seed)) {
            std::printf("%-28s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", file.file.c_str(), file.seconds,
                        file.peakDb, file.rmsDb);
        }
        std::printf("catalogues: %s, %s\n", (out / "sounds.json").string().c_str(),
                    (out / "music.json").string().c_str());
    } catch (const std::exception& error) {
        std::cerr << "catnap-synth: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// The table of what was written is the run's report: one that never arrived is no success.
int main(int argc, char** argv) {
    return cli::FinishStandardOutput("catnap-synth", Run(argc, argv));
}
