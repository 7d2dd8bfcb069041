// Window, devices and the frame loop.
#include "app/game_app.hpp"

#include <algorithm>
#include <cstdio>

#include "app/debug_overlay.hpp"
#include "app/platform/browser_storage.hpp"
#include "app/platform/data_directory.hpp"
#include "app/platform/frame_loop.hpp"
#include "app/platform/out_of_sight_watch.hpp"
#include "app/platform/page_probe.hpp"
#include "app/platform/png_file.hpp"
#include "app/platform/system_preferences.hpp"
#include "app/platform/vibration_device.hpp"
#include "app/platform/window_memory.hpp"
#include "app/render/overlay_renderer.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/text_renderer.hpp"
#include "app/render/ui_renderer.hpp"
#include "content/game_setup.hpp"
#include "content/sound_catalogue_load.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_output.hpp"
#include "engine/haptics.hpp"
#include "engine/screen.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/worker_threads.hpp"
#include "game/audio/music_system.hpp"
#include "game/flow/app_manager.hpp"
#include "game/flow/game_settings.hpp"
#include "solver/solver.hpp"

namespace app {

namespace {
constexpr float kMaxFrameTime = 0.1f;  // a stall (window drag, breakpoint) must not fast-forward the game
constexpr int kDefaultFrameRate = 60;
constexpr int kOutOfSightFrameRate = 10;  // enough to keep the game going; nothing is drawn meanwhile
constexpr int kStoppedStatus = 128 + 15;  // as a shell reports a run ended by SIGTERM
}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // Before the runtime it speaks to.
    sight_.reset();
    // The game goes first: its voices and components may still talk to the devices.
    runtime_.reset();
    debug_.reset();
    overlay_.reset();
    ui_.reset();
    scene_.reset();
    text_.reset();
    haptics_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    session_.reset();
}

bool GameApp::OpenWindow() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.headless())
        flags |= SDL_WINDOW_HIDDEN;
    else if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Catnap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                               options_.windowHeight, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 240, 320);
    // Headless frames use the software renderer: same pixels on every machine.
    if (!options_.headless())
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

std::optional<std::filesystem::path> GameApp::DataFolder() const {
    if (!options_.dataDir.empty())
        return options_.dataDir;
    return DefaultDataDirectory();
}

std::filesystem::path GameApp::CreateRuntime() {
    messages_ = std::make_shared<MessageBoard>();
    engine::RuntimeOptions ro;
    std::string dataProblem;
    if (auto dir = DataFolder()) {
        ro.prefsDirectory = *dir;
    } else {
        dataProblem =
            "No data directory (neither XDG_DATA_HOME nor HOME is set): progress is kept only until the game "
            "closes.";
    }
    ro.logSinks.push_back(messages_);  // listening while the preference file is read
    runtime_ = std::make_unique<engine::Runtime>(ro);
    // In the browser every durable save is copied on to IndexedDB; a repair written while the file was
    // read (before this hook) goes with the first copy, made right here.
    runtime_->prefs().SetAfterSave(&MirrorDataToBrowserStorage);
    if (runtime_->prefs().quarantined())
        MirrorDataToBrowserStorage();
    if (const auto& aside = runtime_->prefs().quarantined()) {
        const bool kept = !runtime_->prefs().values().empty();
        // The reader's own lines (each dropped key, the parser's words) stay in the log; on screen this
        // one says it for the player, instead of three banners over the controls.
        messages_->Withdraw();
        messages_->Post(engine::LogLevel::Warning,
                        "Your saved progress in " + runtime_->prefs().file().string() +
                            (kept ? " was partly damaged; every value still valid was kept."
                                  : " was damaged and could not be read; the game starts fresh.") +
                            " The original file was kept as " + aside->string() + ".",
                        10.0f);
    }
    if (!dataProblem.empty())
        runtime_->log().Warning(dataProblem);

    runtime_->scenes().sceneLoadFailed.Subscribe([this](const std::string&, const std::string&) {
        // The scene manager has logged the reason; keep it up long enough to be read.
        messages_->ExtendLatest(engine::LogLevel::Error, 14.0f);
    });
    // The game saves in its first step; its writer's thread is started now, before the fonts' thread
    // starts loading SDL2_ttf (see Open).
    runtime_->prefs().StartWriter();
    return ro.prefsDirectory;
}

void GameApp::StartRuntime(const std::filesystem::path& dataDir) {
    UpdateScreenSize();
    if (options_.levelNumber)
        game::AppManager::SetLevel(*options_.levelNumber);
    // A player who asked their system for less motion or more contrast gets it before touching the
    // game's switches.
    game::GameSettings::SetSystemReducesMotion(SystemPrefersReducedMotion());
    game::GameSettings::SetSystemAsksMoreContrast(SystemPrefersMoreContrast());

    content::GameSetupOptions setup;
    setup.assetsDir = options_.assetsDir;
    setup.dataDir = dataDir;  // the analytics file and the level snapshot live beside the preferences
    setup.afterSnapshotWrite = &MirrorDataToBrowserStorage;
    setup.sounds = soundsReading_;
    setup.provesSolvable = [](const content::LevelData& board) {
        return solver::Solve(board, {.analyseFirstMoves = false}).verdict == solver::Verdict::Solvable;
    };
    if (!content::StartGame(*runtime_, setup))
        runtime_->log().Error("The game could not start: the start-up scene did not load.");
}

void GameApp::InstallAudioOnceOpen() {
    // Never waits: until the output is there the game plays on the silent null device.
    if (audioOpening_ && audioOpening_->ready()) {
        audioOpening_->Install(*runtime_);
        audioOpening_.reset();
    }
}

void GameApp::StartAudioOutput() {
    // Opened on its own thread (openal_output.hpp) from the second frame on: OpenAL Soft clears about
    // 8 MB for its voices as it opens, and those page faults slowed the main thread's own while it drew
    // the first frame. Until the output is in, the game plays on the silent null device. The browser,
    // without threads, opens its Web Audio output at once, in that frame (20 ms there).
    if (audioStarted_ || options_.headless())
        return;
    audioStarted_ = true;  // once: the opening is dropped when its output is put in
    audioOpening_ = std::make_unique<engine::OpenALOutputOpening>();
}

void GameApp::AfterFirstFrame() {
    // Asked now, when the first frame's drawing has waited for the fonts anyway: asking sooner would
    // wait for them before the game's first step.
    if (!text_->ok())
        runtime_->log().Error("Text cannot be drawn: " + text_->error());
}

void GameApp::StartControllers() {
    if (haptics_ || options_.headless())
        return;
    session_->StartControllers();
    haptics_ = std::make_shared<VibrationDevice>();
    haptics_->OpenAttached();
    runtime_->Service<engine::Haptics>().SetDevice(haptics_);
}

bool GameApp::Open() {
    // The sound and music catalogues are read after the first frame; the start-up scene takes them
    // when they are there (content/sound_catalogue_load.hpp).
    soundsReading_ = std::make_shared<content::SoundCatalogueLoad>(options_.assetsDir / "audio");
    // Before any window: a second copy on the same progress says so and goes.
    if (auto dir = DataFolder()) {
        instanceLock_ = engine::InstanceLock::Take(*dir, error_);
        if (!instanceLock_)
            return false;
    }
    session_ = std::make_unique<SdlSession>(options_.headless());
    if (!session_->ok()) {
        error_ = session_->error();
        return false;
    }
    const std::filesystem::path dataDir = CreateRuntime();
    RecallWindow(runtime_->prefs(), options_);  // the window as the player last left it
    // While the window is out of sight (a tab in the background, a minimised window) the sound is held,
    // whichever output is in by then (the hold stays with the runtime's audio), and nothing is drawn.
    sight_ = std::make_unique<OutOfSightWatch>(
        [this](bool outOfSight) { engine::AudioSystem::Of(*runtime_).SetSuspended(outOfSight); });
    // SDL2_ttf with the fonts (text_renderer.hpp) load on a thread of their own while the window opens
    // and the game starts. While a library loads (2 ms for SDL2_ttf and its seven), the loader's lock
    // is held, and neither a library nor a thread can be started: so not before SDL has started (it
    // loads libudev), nor before the preference writer's thread (CreateRuntime). The renderer comes
    // with the window.
    text_ = std::make_unique<TextRenderer>(nullptr);
    if (!OpenWindow())
        return false;
    text_->UseRenderer(renderer_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *text_);
    ui_ = std::make_unique<UiRenderer>(renderer_, *text_);
    overlay_ = std::make_unique<OverlayRenderer>(renderer_, *text_);
    // A developer's tool: its rows skip levels for good, so a player's build leaves it out.
    if (options_.debugPanel)
        debug_ = std::make_unique<DebugOverlay>();
    StartRuntime(dataDir);
    return true;
}

void GameApp::UpdateScreenSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w <= 0 || h <= 0) {
        w = options_.windowWidth;
        h = options_.windowHeight;
    }
    if (ww <= 0 || wh <= 0) {
        ww = w;
        wh = h;
    }
    bridge_.SetSizes(ww, wh, w, h);
    const bool resized = w != pixelW_ || h != pixelH_;
    std::optional<SafeInsets> page;
    if (resized || ++framesSinceInsetsRead_ >= kInsetsReadFrames) {
        framesSinceInsetsRead_ = 0;
        page = PageSafeInsets(ww > 0 ? float(w) / float(ww) : 1.0f);
    }
    if (!resized && (!page || page == safeInsets_))
        return;
    pixelW_ = w;
    pixelH_ = h;
    if (runtime_) {
        // The insets, not the rectangle, follow the screen: after a turn of the phone the same sides
        // are cut out of a screen of other proportions.
        if (page)
            safeInsets_ = *page;
        else if (options_.safeArea && !safeInsets_)
            safeInsets_ = SafeInsets::Around(*options_.safeArea, w, h);
        const std::optional<engine::Rect> safe = safeInsets_ ? safeInsets_->On(w, h) : std::nullopt;
        runtime_->Service<engine::Screen>().SetSize(w, h, safe);
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0)
            runtime_->Service<engine::Screen>().SetDpi(ddpi * float(w) / float(ww));
    }
}

void GameApp::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameApp::HandleKey(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
            case SDLK_F1:
                if (debug_)
                    debug_->Toggle();
                return;
            case SDLK_F11:
                ToggleFullscreen();
                return;
            case SDLK_ESCAPE:
                if (debug_ && debug_->open()) {
                    debug_->Close();
                    return;
                }
                break;
            default:
                break;
        }
    }
    // Every key the game itself answers is a developer's; without them the game hears none.
    if (!options_.developerKeys)
        return;
    bridge_.Feed(e, runtime_->input(), fingersThisFrame_);
}

bool GameApp::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    bridge_.ReleaseAll(runtime_->input());
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateScreenSize();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost what its textures held (a device reset loses every texture); the
                // cached pieces and texts are made again as the next frame draws them.
                scene_->DropTextures();
                ui_->DropTextures();
                text_->DropTextures();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(e);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (haptics_)
                    haptics_->HandleEvent(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_FINGERDOWN:
                if (debug_ && debug_->open()) {
                    // Taps on the open panel belong to it (a touch's synthetic mouse copy is skipped).
                    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
                        debug_->Click(*runtime_,
                                      bridge_.EngineToRenderer(bridge_.ToEngine(e.button.x, e.button.y)));
                    else if (e.type == SDL_FINGERDOWN)
                        debug_->Click(*runtime_, bridge_.EngineToRenderer(
                                                     bridge_.TouchToEngine(e.tfinger.x, e.tfinger.y)));
                    break;
                }
                {
                    const std::size_t before = fingersThisFrame_.size();
                    bridge_.Feed(e, runtime_->input(), fingersThisFrame_);
                    for (std::size_t i = before; i < fingersThisFrame_.size(); ++i)
                        pointerSteps_.push_back({true, fingersThisFrame_[i]});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // The release of a press (a touch's synthetic mouse copy is skipped: FINGERUP has it).
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerSteps_.push_back({false, bridge_.ToEngine(float(e.button.x), float(e.button.y))});
                bridge_.Feed(e, runtime_->input(), fingersThisFrame_);
                break;
            case SDL_FINGERUP:
                pointerSteps_.push_back({false, bridge_.TouchToEngine(e.tfinger.x, e.tfinger.y)});
                bridge_.Feed(e, runtime_->input(), fingersThisFrame_);
                break;
            default:
                bridge_.Feed(e, runtime_->input(), fingersThisFrame_);
                break;
        }
    }
    return !quit_;
}

void GameApp::Frame(float dt, bool present) {
    // Once the first frame is up: the audio output starts opening, and since nothing is heard before it
    // is open, the sound and music catalogues are read a frame later, instead of beside the start-up
    // (sound_catalogue_load.hpp). Not at the end of the first frame, and not in one frame: the browser
    // does each at once (20 and 40-80 ms there), and shows a frame only once its frame function has
    // returned.
    if (framesDone_ >= 1)
        StartAudioOutput();
    // The music catalogue waits for the files the browser fetches after the first frame (the song);
    // on the desktop there are none and it starts with the effects. Without its song the game plays
    // without music, with the one warning. A player with the music switch off gets no song fetched
    // (a megabyte of a phone's data for nothing heard) until they turn the switch on.
    if (framesDone_ >= 2 && soundsReading_) {
        soundsReading_->StartSounds();
        lateFiles_.Read(options_.assetsDir);
        const bool songWaits = lateFiles_.Listed() && MusicSwitchedOff();
        if (!songWaits)
            lateFiles_.Start(options_.assetsDir);
        for (const std::string& fault : lateFiles_.TakeFaults())
            runtime_->log().Warning(fault);
        if (lateFiles_.Started() && lateFiles_.Done()) {
            if (lateFiles_.AllArrived())
                soundsReading_->StartMusic();
            else
                soundsReading_->SkipMusic();
            soundsReading_.reset();
        }
        if (!startDownloadsOver_ && (songWaits || !soundsReading_)) {
            startDownloadsOver_ = true;
            AnnounceStartDownloadsOver();
        }
    }
    InstallAudioOnceOpen();
    UpdateScreenSize();
    messages_->Advance(dt);
    pointerAfterStep_.swap(pointerSteps_);
    pointerSteps_.clear();
    fingersThisFrame_.clear();
    runtime_->Step(dt);
    // The UI judges a press after the frame that saw the finger go down; a control clicks when the
    // release comes over the control that was pressed.
    if (auto* ui = runtime_->FindService<engine::UiSystem>()) {
        for (const PointerStep& step : pointerAfterStep_) {
            if (step.down)
                ui->PointerDown(step.at);
            else
                ui->PointerUp(step.at);
        }
    }
    pointerAfterStep_.clear();
    lastDt_ = dt;
    // Out of sight (minimised, hidden) the game goes on but draws nothing: nobody would see it, and a
    // laptop's battery would pay for it.
    if (!outOfSight()) {
        Draw();
        // Unpresented frames must still be carried out: SDL queues draw commands until a present or a
        // flush, and a long headless run otherwise grows without bound (1.1 GB after 1,200 frames).
        if (present) {
            SDL_RenderPresent(renderer_);
        } else {
            // Else SDL queues every unpresented frame's drawing until a read-back.
            SDL_RenderFlush(renderer_);
        }
    }
    if (framesDone_ == 0)
        AfterFirstFrame();
    if (framesDone_ < 2)
        ++framesDone_;
}

void GameApp::Draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    scene_->showNavigationBoxes = debug_ && debug_->showNavigationBoxes;
    scene_->Draw(*runtime_, pixelW_, pixelH_);
    ui_->Draw(*runtime_, pixelW_, pixelH_, lastDt_);
    const engine::Rect safe = runtime_->Service<engine::Screen>().safeArea();
    overlay_->DrawNotices(*messages_, pixelW_, pixelH_, float(pixelH_) - safe.yMax());
    if (debug_) {
        DrawList list;
        debug_->Draw(*runtime_, renderer_, list, *text_, pixelW_, pixelH_);
        list.Flush(renderer_);
    }
    text_->EndFrame();
}

bool GameApp::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot make an image: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok)
        error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok)
        ok = WritePngFile(file, *s, error);
    SDL_FreeSurface(s);
    return ok;
}

bool GameApp::MusicSwitchedOff() const {
    return runtime_->prefs().GetInt(game::MusicSystem::MUSIC_MUTE_SETTINGS_STRING, 0) == 1;
}

bool GameApp::outOfSight() const {
    return sight_ && sight_->outOfSight();
}

int GameApp::frameRate() const {
    if (outOfSight())
        return kOutOfSightFrameRate;
    const int fps = runtime_->time().targetFrameRate();
    return fps > 0 ? fps : kDefaultFrameRate;
}

int GameApp::Run() {
    // The step owns its frame count: in the browser it outlives this call.
    RunFrameLoop(
        [this, frames = 0](float dt) mutable {
            if (!HandleEvents())
                return false;
            Frame(std::min(dt, kMaxFrameTime));
            // Rumble can wait until the first frame is up.
            if (frames == 0)
                StartControllers();
            return !(options_.quitAfterFrames > 0 && ++frames >= options_.quitAfterFrames);
        },
        [this] { return frameRate(); });
    // A player's session keeps how its window was left (not a timing run: it would add a save to its
    // exit). In the browser the frames have not even begun here, and nothing is kept.
    if (options_.quitAfterFrames == 0)
        RememberWindow(window_, runtime_->prefs());
    return 0;
}

int GameApp::RunScreenshot() {
    const float dt = 1.0f / kDefaultFrameRate;
    for (int i = 0; i < options_.frames; ++i) {
        // Without a window the only quit event is SDL's translation of SIGTERM or SIGINT.
        if (!HandleEvents()) {
            std::fprintf(stderr, "catnap: stopped by a signal after %d of %d frames; no screenshot written\n",
                         i, options_.frames);
            return kStoppedStatus;
        }
        Frame(dt, false);
    }
    std::string error;
    if (!SaveScreenshot(options_.screenshot, error)) {
        std::fprintf(stderr, "catnap: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RunMain(int argc, char** argv) {
    AppOptions options;
    const ParseOutcome parsed = ParseCommandLine(argc, argv, options);
    if (parsed.kind != ParseOutcome::Run) {
        std::fputs(parsed.message.c_str(), parsed.kind == ParseOutcome::UsageError ? stderr : stdout);
        return parsed.exitCode();
    }
    const bool asked = !options.headless() && options.quitAfterFrames == 0;  // by a player, not a script
    auto app = std::make_unique<GameApp>(std::move(options));
    if (!app->Open()) {
        std::fprintf(stderr, "catnap: %s\n", app->error().c_str());
        // Started from a desktop menu, nobody reads the terminal; the page shows its own problems.
        if (asked && !FramesOutliveMain())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Catnap", app->error().c_str(), nullptr);
        return 1;
    }
    if (app->headless())
        return app->RunScreenshot();
    ExposeToPage(app.get());
    const int status = app->Run();
    if (FramesOutliveMain())
        static_cast<void>(app.release());  // the page goes on calling its frames after main() returns
    return status;
}

}  // namespace app
