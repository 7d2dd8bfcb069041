// The screen description, built from the same objects the app tests look at.
#include "app/platform/page_probe.hpp"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "app/debug_overlay.hpp"
#include "app/game_app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/audio/music_system.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/game_settings.hpp"
#include "game/rules/box.hpp"
#include "game/rules/cat.hpp"
#include "game/ui/result_panel.hpp"

namespace app {

std::string DescribeScreen(GameApp& app) {
    engine::Runtime& rt = app.runtime();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(app.window(), &windowW, &windowH);
    const float toPageX = app.pixelWidth() > 0 ? float(windowW) / float(app.pixelWidth()) : 1.0f;
    const float toPageY = app.pixelHeight() > 0 ? float(windowH) / float(app.pixelHeight()) : 1.0f;
    // Engine screen points count from the lower left in pixels; the page counts from the top left.
    auto page = [&](float x, float y) {
        return nlohmann::json{{"x", x * toPageX}, {"y", (float(app.pixelHeight()) - y) * toPageY}};
    };

    nlohmann::json out;
    out["level"] = game::AppManager::Level();
    const engine::Scene* scene = rt.scenes().GetActiveScene();
    out["scene"] = scene ? scene->path() : "";

    // Tap points as a player aims: a little above the piece's foot, where its body is drawn.
    engine::Camera* camera = engine::Camera::main(rt);
    out["cats"] = nlohmann::json::array();
    out["boxes"] = nlohmann::json::array();
    if (camera) {
        for (game::Cat* cat : rt.FindObjectsOfType<game::Cat>()) {
            const engine::Vec3 s =
                camera->WorldToScreenPoint(cat->transform()->position() + engine::Vec3(0, 0.35f, 0));
            nlohmann::json c = page(s.x, s.y);
            c["locked"] = cat->IsLocked();
            out["cats"].push_back(c);
        }
        for (game::Box* box : rt.FindObjectsOfType<game::Box>()) {
            const engine::Vec3 s =
                camera->WorldToScreenPoint(box->transform()->position() + engine::Vec3(0, 0.4f, 0));
            out["boxes"].push_back(page(s.x, s.y));
        }
    }
    out["controls"] = nlohmann::json::object();
    for (engine::RectTransform* rect : rt.FindObjectsOfType<engine::RectTransform>()) {
        const engine::Rect r = rect->worldRect();
        out["controls"][rect->gameObject()->name()] = page(r.center().x, r.center().y);
    }
    const auto* success = rt.FindObjectOfType<game::ui::SuccessPanel>(true);
    out["successOpen"] = success && success->gameObject()->activeInHierarchy();
    out["notices"] = nlohmann::json::array();
    for (const Notice& n : app.messages().history())
        out["notices"].push_back(n.text);
    // The safe area as the game counts it: canvas pixels from the lower-left corner.
    const engine::Rect safe = rt.Service<engine::Screen>().safeArea();
    out["safeArea"] = {{"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}};
    // Which output plays, and whether it is held (the page out of sight).
    engine::AudioSystem& audio = engine::AudioSystem::Of(rt);
    out["audio"] = {{"output", std::string(audio.device().name())}, {"suspended", audio.suspended()}};
    // The songs playing, by tag (the browser fetches the song after the first frame).
    out["music"] = nlohmann::json::array();
    if (const game::MusicSystem* music = game::MusicSystem::Instance()) {
        for (const auto& [tag, voice] : music->sources()) {
            if (voice->isPlaying())
                out["music"].push_back(tag);
        }
    }
    // The F1 panel: null where the page left it out; its rows' middles while it is open.
    if (DebugOverlay* debug = app.debugOverlay()) {
        nlohmann::json rows = nlohmann::json::array();
        if (debug->open()) {
            for (const DebugOverlay::Row& row : debug->rows())
                rows.push_back({{"label", row.label},
                                {"x", (row.rect.x + row.rect.w * 0.5f) * toPageX},
                                {"y", (row.rect.y + row.rect.h * 0.5f) * toPageY}});
        }
        out["debugPanel"] = {{"open", debug->open()}, {"rows", rows}};
    } else {
        out["debugPanel"] = nullptr;
    }
    out["reduceMotion"] = game::GameSettings::IsReduceMotionOn();
    out["highContrast"] = game::GameSettings::IsHighContrastOn();
    out["prefs"] = nlohmann::json::object();
    for (const auto& [key, value] : rt.prefs().values())
        out["prefs"][key] = value;
    // Notices quote what files held, which need not be UTF-8.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
