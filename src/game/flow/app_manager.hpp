// The player's progress between runs: level number, play count and money, stored as integers in the
// preference store under fixed keys. Every read goes to the store and every write is saved at once;
// nothing is cached in memory. Steps (next level, one more play, money) saturate at the 32-bit limits.
#pragma once

#include <cstdint>
#include <string>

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
    /// The fewest moves the player has finished a level number in; 0 when never finished.
    static std::int32_t FewestMoves(std::int32_t level);
    /// Keeps `moves` as the level's fewest when it is fewer than the stored figure (or none is stored);
    /// returns the fewest after the call.
    static std::int32_t RecordMoves(std::int32_t level, std::int32_t moves);
    /// Whether the player has closed the intro card of that name (stored, so it shows once per player).
    static bool IntroSeen(const std::string& intro);
    static void SetIntroSeen(const std::string& intro);

    /// Adds `delta` to a stored value and saves. Every change by a step goes through these: the sum is
    /// held at the 32-bit limits (with a warning) instead of overflowing.
    static void AddToLevel(std::int64_t delta);
    static void AddToPlayCount(std::int64_t delta);
    static void AddToMoney(std::int64_t delta);

    static constexpr const char* moneyKey = "MoneySaveKey_";
    static constexpr const char* playCountKey = "PlayCountSaveKey_";
    static constexpr const char* levelKey = "LevelKey_";
    /// Followed by the level number: "FewestMovesKey_12".
    static constexpr const char* fewestMovesKeyPrefix = "FewestMovesKey_";
    /// Followed by the card's name: "IntroSeenKey_bigBox".
    static constexpr const char* introSeenKeyPrefix = "IntroSeenKey_";

protected:
    /// Developer key: M adds 100 to the balance.
    void Update() override;
};

}  // namespace game
