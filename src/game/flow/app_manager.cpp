// Progress values on the preference store.
#include "game/flow/app_manager.hpp"

#include "engine/preference_store.hpp"
#include "engine/runtime.hpp"

namespace game {

namespace {

void StoreAndSave(const char* key, std::int32_t value) {
    auto& prefs = engine::CurrentPrefs();
    prefs.SetInt(key, value);
    prefs.Save();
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
    SetMoney(Money() - price);
}

void AppManager::Update() {
    if (runtime().input().GetKeyDown(engine::Key::M))
        SetMoney(Money() + 100);
}

}  // namespace game
