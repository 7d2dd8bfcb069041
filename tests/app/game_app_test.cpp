// The program run headless: it draws, takes input through SDL events, and shows problems on screen.
#include <SDL_image.h>

#include <array>
#include <fstream>
#include <string>
#include <utility>

#include "app/debug_overlay.hpp"
#include "app/platform/input_bridge.hpp"
#include "app/render/palette.hpp"
#include "app/render/text_renderer.hpp"
#include "app_fixture.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/debug_panel.hpp"
#include "engine/instance_lock.hpp"
#include "engine/screen.hpp"
#include "game/flow/app_manager.hpp"

namespace app_testing {
namespace {

// Runs the whole program through the fixture: each test opens it with chosen options, pushes SDL
// events, steps frames, then checks pixels, services or files. Clicks and keys take effect in the
// next handled frame, while a window being minimised or restored is noticed during the push
// itself. Tests that need several runs close one app before opening the next, and the data folder
// can be held by one running copy at a time.
TEST_F(AppTest, ScreenshotWritesTheDrawnFrame) {
    app::AppOptions o;
    o.frames = 3;
    OpenApp(o);
    ASSERT_EQ(app_->RunScreenshot(), 0);
    SDL_Surface* png = IMG_Load((dir_.path() / "shot.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // The loaded surface may have another pixel layout; after the conversion each pixel is four
    // bytes in the order red, green, blue, alpha, which `at` relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // The sky is a gradient: top and bottom rows differ, and nothing is left black.
    auto at = [&](int x, int y) {
        // The pitch is the row length in bytes and may include padding, so the offset is added to
        // a byte pointer and not worked out from the width.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    EXPECT_GT(ColorDistance(at(270, 300), at(270, 950)), 30);
    EXPECT_GT(at(270, 500).r + at(270, 500).g + at(270, 500).b, 300);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(AppTest, OutOfSightTheSoundIsHeldAndNothingIsDrawn) {
    OpenApp();
    RunFrames(3);
    engine::AudioSystem& audio = engine::AudioSystem::Of(app_->runtime());
    EXPECT_FALSE(audio.suspended());
    EXPECT_EQ(app_->frameRate(), 60);
    const SDL_Color scene = PixelAt(270, 100);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(app_->window());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);  // heard as it is sent: a background tab gets no frames to handle it in
    // No frame has run since the push, so this holds only if the event was handled inside
    // SDL_PushEvent.
    EXPECT_TRUE(engine::AudioSystem::Of(app_->runtime()).suspended());
    EXPECT_EQ(app_->frameRate(), 10);
    // Whatever is left on the window stays: the frames go on, undrawn.
    SDL_SetRenderDrawColor(app_->renderer(), 1, 2, 3, 255);
    // Fills the target with a marker colour. A frame that drew anything over it would change the
    // pixel read back below, so finding 1, 2, 3 again shows that both frames left the picture
    // alone.
    SDL_RenderClear(app_->renderer());
    RunFrames(2);
    EXPECT_TRUE(engine::AudioSystem::Of(app_->runtime()).suspended());
    const SDL_Color kept = PixelAt(270, 100);
    EXPECT_EQ((std::array{kept.r, kept.g, kept.b}), (std::array<Uint8, 3>{1, 2, 3}));
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    EXPECT_FALSE(engine::AudioSystem::Of(app_->runtime()).suspended());
    EXPECT_EQ(app_->frameRate(), 60);
    RunFrames(1);
    // A tolerance instead of equality, because the game has run more frames since `scene` was
    // read.
    EXPECT_LT(ColorDistance(PixelAt(270, 100), scene), 30) << "drawn again once back";
}

TEST_F(AppTest, ASecondCopyOnTheSameDataFolderDoesNotStart) {
    std::string error;
    auto held = engine::InstanceLock::Take(dir_.path() / "data", error);  // the copy already running
    ASSERT_NE(held, nullptr) << error;
    app::AppOptions o;
    o.dataDir = dir_.path() / "data";
    o.screenshot = dir_.path() / "shot.png";
    o.assetsDir = app::DefaultAssetsDir();
    app::GameApp second(o);
    EXPECT_FALSE(second.Open());
    EXPECT_NE(second.error().find("Catnap is already running with the data folder"), std::string::npos)
        << second.error();
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data" / "prefs.json")) << "nothing written";
    // Dropping the lock frees the folder, so the same options that were refused above must now
    // open.
    held.reset();
    OpenApp(o);  // the first copy has closed
}

TEST_F(AppTest, WithoutTheDeveloperKeysTheGameHearsNoKey) {
    for (const bool keys : {true, false}) {
        SCOPED_TRACE(keys ? "developer keys" : "no developer keys");
        app::AppOptions o;
        o.developerKeys = keys;
        // Each round gets its own folder because the level is stored on disk: in a shared one the
        // second round would start from level 2, reached in the first, and the check for 1 would
        // fail.
        o.dataDir = dir_.path() / (keys ? "with" : "without");
        OpenApp(o);
        RunFrames(2);
        PressKey(SDLK_RIGHT);  // the next level, stored for good
        RunFrames(2);
        EXPECT_EQ(game::AppManager::Level(), keys ? 2 : 1);
        // Closes this app before OpenApp constructs the next one; assigning over app_ would build
        // the new app while the old one still existed.
        app_.reset();
    }
}

TEST_F(AppTest, ScreenSizeIsTheRendererOutputInPixels) {
    app::AppOptions o;
    o.windowWidth = 600;
    o.windowHeight = 800;
    o.safeArea = engine::Rect{0, 40, 600, 700};
    OpenApp(o);
    RunFrames(1);
    EXPECT_EQ(app_->pixelWidth(), 600);
    EXPECT_EQ(app_->pixelHeight(), 800);
}

TEST_F(AppTest, TheSafeAreaKeepsItsInsetsWhenTheScreenTurns) {
    app::AppOptions o;
    o.windowWidth = 600;
    o.windowHeight = 800;
    o.safeArea = engine::Rect{0, 40, 600, 700};  // 40 pixels cut out below, 60 above
    OpenApp(o);
    RunFrames(1);
    // A reference, so the second check below reads the same Screen after the resize.
    const auto& screen = app_->runtime().Service<engine::Screen>();
    EXPECT_EQ(screen.safeArea(), (engine::Rect{0, 40, 600, 700}));
    SDL_SetWindowSize(app_->window(), 800, 600);
    RunFrames(2);
    ASSERT_EQ(app_->pixelWidth(), 800);
    // The insets are kept, not the rectangle: 40 below and 800 - 40 - 700 = 60 above leave 600 -
    // 40 - 60 = 500 of the new height, and with nothing cut at the sides the width becomes the
    // full 800.
    EXPECT_EQ(screen.safeArea(), (engine::Rect{0, 40, 800, 500}));
}

TEST_F(AppTest, ClickBecomesAFingerDownWithTheOriginAtTheLowerLeft) {
    OpenApp();
    std::vector<engine::Vec2> fingers;
    app_->runtime().input().onFingerDown.Subscribe(
        [&](const engine::Finger& f) { fingers.push_back(f.screenPosition); });
    PushClick(100, 200);
    RunFrames(1);
    // PushClick also sends the release, which must not count as a second finger down.
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_FLOAT_EQ(fingers[0].x, 100.0f);
    // SDL counts y from the top and the game from the bottom, so 200 in a 960 high window becomes
    // 760.
    EXPECT_FLOAT_EQ(fingers[0].y, 960.0f - 200.0f);
    // A right click is no tap.
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    RunFrames(1);
    EXPECT_EQ(fingers.size(), 1u);
}

TEST_F(AppTest, DamagedPreferenceFileIsShownOnScreen) {
    std::filesystem::create_directories(dir_.path() / "data");
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before OpenApp reads it.
    std::ofstream(dir_.path() / "data" / "prefs.json") << "{\"LevelKey_\": 3,,, oops";
    OpenApp();
    RunFrames(30);
    ASSERT_EQ(app_->messages().notices().size(), 1u) << "one notice, in the player's words";
    EXPECT_NE(app_->messages().notices().front().text.find("was partly damaged"), std::string::npos);
    bool logged = false;  // what the reader found is still in the log
    // Looks through the history and not the notices: the player sees one plain sentence, while the
    // parser's own wording is kept for the log.
    for (const auto& n : app_->messages().history())
        logged = logged || n.text.find("not valid JSON") != std::string::npos;
    EXPECT_TRUE(logged);
    // The first banner is drawn at the top in the warning colour.
    const SDL_Color c = PixelAt(520, 40);
    EXPECT_LT(
        ColorDistance(c, {app::palette::kWarning.r, app::palette::kWarning.g, app::palette::kWarning.b, 255}),
        40);
}

TEST_F(AppTest, DebugPanelTakesTapsAndRunsActions) {
    OpenApp();
    int ran = 0;
    std::vector<engine::Vec2> fingers;
    // The action is added before F1 opens the panel, and its row is expected to come first: the
    // tap below goes to the front row and must run it.
    AddDebugActionAndWatchTaps(ran, fingers);
    PressKey(SDLK_F1);
    ASSERT_NE(app_->debugOverlay(), nullptr);
    ASSERT_TRUE(app_->debugOverlay()->open());
    ASSERT_FALSE(app_->debugOverlay()->rows().empty());
    // Copied before the tap, since the tap closes the panel and the row need not outlive that.
    const SDL_FRect r = app_->debugOverlay()->rows().front().rect;
    PushClick(int(r.x + r.w / 2), int(r.y + r.h / 2));
    RunFrames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(fingers.empty()) << "a tap on the panel must not reach the board";
    // Running an action also closes the panel.
    EXPECT_FALSE(app_->debugOverlay()->open());
}

TEST_F(AppTest, DebugPanelLabelsFitTheirRowsOnSmallWindows) {
    for (const auto& [w, h] : {std::pair{320, 568}, std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        app::AppOptions o;
        o.windowWidth = w;
        o.windowHeight = h;
        OpenApp(o);
        PressKey(SDLK_F1);
        ASSERT_NE(app_->debugOverlay(), nullptr);
        RunFrames(1);
        ASSERT_FALSE(app_->debugOverlay()->rows().empty());
        for (const auto& row : app_->debugOverlay()->rows()) {
            // Rebuilds the text as shown, since a switch row is longer than its bare label: the
            // state is appended, and ": off" is the wider case to fit.
            const std::string label = row.isSwitch ? row.label + (row.on ? ": on" : ": off") : row.label;
            // Measured at the row's own text size and in bold; another size or weight would give a
            // width that says nothing about the fit.
            const SDL_Point size = app_->textRenderer().Measure(label, row.textPx, app::FontWeight::Bold);
            EXPECT_LE(size.x, row.rect.w) << label;
            EXPECT_GE(row.textPx, 12.0f) << label << ": still readable";
            EXPECT_GE(row.rect.x, 0.0f);
            EXPECT_LE(row.rect.x + row.rect.w, float(w));
        }
        app_.reset();
    }
}

TEST_F(AppTest, WithoutTheDebugPanelF1DoesNothingAndTapsReachTheBoard) {
    app::AppOptions o;
    o.debugPanel = false;
    OpenApp(o);
    int ran = 0;
    std::vector<engine::Vec2> fingers;
    AddDebugActionAndWatchTaps(ran, fingers);
    PressKey(SDLK_F1);
    // With the option off the overlay does not exist at all, so callers must expect null here and
    // not a closed panel.
    EXPECT_EQ(app_->debugOverlay(), nullptr);
    // Where the panel's first row would be, in the middle of the window.
    PushClick(270, 400);
    RunFrames(1);
    EXPECT_EQ(ran, 0);
    // The same subscription stays empty when an open panel takes the tap; here it must receive
    // exactly one finger.
    EXPECT_EQ(fingers.size(), 1u) << "the tap goes to the board";
}

}  // namespace
}  // namespace app_testing
