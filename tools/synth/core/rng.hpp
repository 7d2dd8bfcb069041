// The synthesiser's random source. Every random choice (noise, humanised timing, sparkle pitches)
// comes from here, so one seed gives byte-identical files on every run. Each asset forks its own
// stream from the seed, so adding or changing one sound never changes another.
#pragma once

#include <cstdint>
#include <string_view>

namespace synth {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Uniform in [-1, 1): white noise.
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    /// Uniform integer in [lo, hi].
    int Int(int lo, int hi);
    /// An independent stream for the part named `salt`.
    Rng Fork(std::string_view salt) const;

private:
    std::uint64_t state_;
};

}  // namespace synth
