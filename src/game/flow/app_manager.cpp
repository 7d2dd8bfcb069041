// Progress values on the preference store.
#include "game/flow/app_manager.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/runtime.hpp"
#include "engine/saturating.hpp"

namespace game {

namespace {

// Keeps progress numbers in the preference store and holds no copy of them: getters read the store
// on each call, with a default for a missing entry. Absolute values are written through
// StoreAndSave, which saves at once, and relative changes go through AddAndSave, which reads, adds
// within limits and then stores. Move records and seen intros get one entry each, by appending the
// level or the intro to a key prefix.
void StoreAndSave(const char* key, std::int32_t value) {
    auto& prefs = engine::CurrentPrefs();
    prefs.SetInt(key, value);
    prefs.Save();
}

void AddAndSave(const char* key, std::int32_t defaultValue, std::int64_t delta) {
    auto& prefs = engine::CurrentPrefs();
    // The sum is clamped rather than wrapped, so adding 100 to 2147483647 leaves it there and logs
    // a warning.
    const engine::SaturatedSum sum = engine::SaturatingAdd(prefs.GetInt(key, defaultValue), delta);
    if (sum.clamped)
        engine::log::Warning(std::string("AppManager: ") + key + " stays at its limit " +
                             std::to_string(sum.value) + " instead of overflowing.");
    StoreAndSave(key, sum.value);
}

}  // namespace

std::int32_t AppManager::Level() {
    return engine::CurrentPrefs().GetInt(levelKey, 1);
}
void AppManager::SetLevel(std::int32_t level) {
    StoreAndSave(levelKey, level);
}

std::int32_t AppManager::PlayCount() {
    return engine::CurrentPrefs().GetInt(playCountKey, 0);
}
void AppManager::SetPlayCount(std::int32_t count) {
    StoreAndSave(playCountKey, count);
}

std::int32_t AppManager::Money() {
    return engine::CurrentPrefs().GetInt(moneyKey, 0);
}
void AppManager::SetMoney(std::int32_t money) {
    StoreAndSave(moneyKey, money);
}

void AppManager::SpendMoney(std::int32_t price) {
    // Widened before the negation, because negating -2147483648 would overflow in 32 bits.
    AddToMoney(-static_cast<std::int64_t>(price));
}

void AppManager::AddToLevel(std::int64_t delta) {
    // The default must match the one in Level, so that adding 1 with nothing stored gives 2.
    AddAndSave(levelKey, 1, delta);
}
void AppManager::AddToPlayCount(std::int64_t delta) {
    AddAndSave(playCountKey, 0, delta);
}
void AppManager::AddToMoney(std::int64_t delta) {
    AddAndSave(moneyKey, 0, delta);
}

std::int32_t AppManager::FewestMoves(std::int32_t level) {
    return engine::CurrentPrefs().GetInt(fewestMovesKeyPrefix + std::to_string(level), 0);
}

std::int32_t AppManager::RecordMoves(std::int32_t level, std::int32_t moves) {
    const std::int32_t fewest = FewestMoves(level);
    // A stored 0 means no record yet, so any positive count is accepted then. With a record of 12,
    // 15 moves return 12 and write nothing, while 9 moves are stored and returned.
    if (moves <= 0 || (fewest > 0 && fewest <= moves))
        return fewest;
    StoreAndSave((fewestMovesKeyPrefix + std::to_string(level)).c_str(), moves);
    return moves;
}

bool AppManager::IntroSeen(const std::string& intro) {
    return engine::CurrentPrefs().GetInt(introSeenKeyPrefix + intro, 0) == 1;
}

void AppManager::SetIntroSeen(const std::string& intro) {
    StoreAndSave((introSeenKeyPrefix + intro).c_str(), 1);
}

void AppManager::Update() {
    if (runtime().input().GetKeyDown(engine::Key::M))
        AddToMoney(100);
}

}  // namespace game
