// SplitMix64: tiny, fast and defined to the bit, so the stream never depends on the standard library.
#include "synth/core/rng.hpp"

namespace synth {

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

Rng Rng::Fork(std::string_view salt) const {
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the name, mixed with our state.
    for (const char c : salt) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    Rng mixed(state_ ^ hash);
    return Rng(mixed.Next());
}

}  // namespace synth
