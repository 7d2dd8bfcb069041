// A seedable random source for gameplay: floats and integers in ranges, and random 128-bit keys used to
// put lists into a random order. Our own uniform helpers keep sequences identical across standard
// libraries, so a seed reproduces a run everywhere.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// A random 128-bit identifier; compared as a number, it serves as a sort key.
struct Guid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedcafeULL) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    /// Uniform float in [0, 1], both ends included.
    float Value();
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform integer in [min, max): the upper end excluded; min when the range is empty.
    int Range(int min, int max);
    /// A fresh random 128-bit key.
    Guid NewGuid();
    /// Raw 64 random bits.
    std::uint64_t Next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

/// The current runtime's random source (a process-wide one when no runtime exists).
Random& CurrentRandom();

}  // namespace engine
