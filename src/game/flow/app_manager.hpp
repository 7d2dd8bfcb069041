// The player's progress between runs: level number, play count and money, stored as integers in the
// preference store under fixed keys. Every read goes to the store and every write is saved at once;
// nothing is cached in memory. Steps (next level, one more play, money) saturate at the 32-bit limits.
#pragma once

#include <cstdint>

#include "engine/component.hpp"

namespace game {

class AppManager : public engine::Component {
public:
    /// The player's level number (1-based), 1 on a fresh installation.
    static std::int32_t Level();
    static void SetLevel(std::int32_t level);
    /// Number of level loads so far, 0 on a fresh installation.
    static std::int32_t PlayCount();
    static void SetPlayCount(std::int32_t count);
    /// Money balance, 0 on a fresh installation.
    static std::int32_t Money();
    static void SetMoney(std::int32_t money);
    /// Takes `price` from the balance without checking it; callers check the balance first.
    static void SpendMoney(std::int32_t price);

    /// Adds `delta` to a stored value and saves. Every change by a step goes through these: the sum is
    /// held at the 32-bit limits (with a warning) instead of overflowing.
    static void AddToLevel(std::int64_t delta);
    static void AddToPlayCount(std::int64_t delta);
    static void AddToMoney(std::int64_t delta);

    static constexpr const char* moneyKey = "MoneySaveKey_";
    static constexpr const char* playCountKey = "PlayCountSaveKey_";
    static constexpr const char* levelKey = "LevelKey_";

protected:
    /// Developer key: M adds 100 to the balance.
    void Update() override;
};

}  // namespace game
