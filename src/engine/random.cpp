// Random ranges built directly on the 64-bit generator.
#include "engine/random.hpp"

#include "engine/runtime.hpp"

namespace engine {

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    const std::uint64_t bits = engine_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

Guid Random::NewGuid() {
    return Guid{engine_(), engine_()};
}

Random& CurrentRandom() {
    if (Runtime* rt = Runtime::Current())
        return rt->random();
    static Random fallback;
    return fallback;
}

}  // namespace engine
