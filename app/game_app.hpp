// The desktop program: an SDL window and renderer around one engine runtime that runs the game.
// Every frame it turns SDL events into engine input, steps the game by the measured frame time, lets
// the UI take the clicks of the taps it saw, and draws the active scene with the overlays (notices,
// the F1 debug panel). Headless, it renders a fixed number of frames and writes a screenshot.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/message_board.hpp"
#include "app/platform/input_bridge.hpp"
#include "app/platform/late_files.hpp"
#include "app/platform/safe_insets.hpp"
#include "app/platform/sdl_session.hpp"
#include "engine/audio/openal/openal_output.hpp"
#include "engine/instance_lock.hpp"
#include "engine/runtime.hpp"

namespace content {
class SoundCatalogueLoad;
}

namespace app {

class DebugOverlay;
class OutOfSightWatch;
class OverlayRenderer;
class SceneRenderer;
class TextRenderer;
class UiRenderer;
class VibrationDevice;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Opens the window, the devices and the game. False with error() when the window cannot open.
    bool Open();
    const std::string& error() const { return error_; }

    /// Handles every queued SDL event; false once the player has asked to quit.
    bool HandleEvents();
    /// Steps the game by `dt` seconds and draws the frame (not while out of sight); presents it unless
    /// `present` is false.
    void Frame(float dt, bool present = true);
    /// Writes what the last frame drew to a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    /// The interactive loop at the game's frame rate until the window is closed (in the browser it
    /// returns at once and the page drives the frames); the exit status.
    int Run();
    /// Headless: renders the requested frames at 1/60 s each and writes the screenshot.
    int RunScreenshot();

    bool headless() const { return options_.headless(); }
    engine::Runtime& runtime() { return *runtime_; }
    MessageBoard& messages() { return *messages_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const SceneRenderer& sceneRenderer() const { return *scene_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    TextRenderer& textRenderer() { return *text_; }
    UiRenderer& uiRenderer() { return *ui_; }
    const InputBridge& inputBridge() const { return bridge_; }
    /// The F1 panel; none when the options leave it out (--no-debug-panel).
    DebugOverlay* debugOverlay() { return debug_.get(); }
    /// The window is hidden or minimised (OutOfSightWatch): the game goes on, undrawn, at a few frames
    /// a second, with its sound held.
    bool outOfSight() const;
    /// Frames per second the desktop loop runs at now: the game's target, or a few while out of sight.
    int frameRate() const;
    /// Output size in pixels (the engine's screen size).
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }

private:
    bool OpenWindow();
    /// The runtime with the player's preferences; returns the folder they live in.
    /// Where the player's files are kept: --data-dir, else this machine's default; none when neither.
    std::optional<std::filesystem::path> DataFolder() const;
    std::filesystem::path CreateRuntime();
    /// Sizes the screen and starts the game in the runtime, whose data live in `dataDir`.
    void StartRuntime(const std::filesystem::path& dataDir);
    /// Game controllers and their rumble, once the first frame is up.
    void StartControllers();
    /// The player has turned the music off (the stored switch).
    bool MusicSwitchedOff() const;
    /// Starts opening the audio output (once), from the second frame on.
    void StartAudioOutput();
    /// The audio output, put in at the start of the first frame after it is ready.
    void InstallAudioOnceOpen();
    /// What waits for the first frame: the font check.
    void AfterFirstFrame();
    void UpdateScreenSize();
    void HandleKey(const SDL_Event& event);
    void ToggleFullscreen();
    void Draw();

    AppOptions options_;
    std::string error_;
    std::unique_ptr<engine::OpenALOutputOpening> audioOpening_;
    bool audioStarted_ = false;  // whether the output's opening has been started
    int framesDone_ = 0;         // counted up to 2: what starts after the first frames (Frame)
    std::shared_ptr<content::SoundCatalogueLoad> soundsReading_;  // until both readings are started
    LateFiles lateFiles_;  // the data fetched after the first frame (the browser's song); see Frame
    bool startDownloadsOver_ = false;  // the page has been told (AnnounceStartDownloadsOver)
    std::unique_ptr<engine::InstanceLock> instanceLock_;  // held until after the runtime's last save
    std::unique_ptr<SdlSession> session_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Runtime> runtime_;
    std::shared_ptr<MessageBoard> messages_;
    std::unique_ptr<OutOfSightWatch> sight_;  // whether the window is out of sight (see outOfSight)
    std::shared_ptr<VibrationDevice> haptics_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<OverlayRenderer> overlay_;
    std::unique_ptr<DebugOverlay> debug_;
    InputBridge bridge_;
    std::vector<engine::Vec2> fingersThisFrame_;
    /// Presses and releases of this frame in the order they came, for the UI after the step.
    struct PointerStep {
        bool down;
        engine::Vec2 at;
    };
    std::vector<PointerStep> pointerSteps_;
    std::vector<PointerStep> pointerAfterStep_;
    int pixelW_ = 0, pixelH_ = 0;
    int framesSinceInsetsRead_ = 0;  // the page's insets are read again every kInsetsReadFrames
    /// A phone turned half round (one landscape to the other) keeps its size but moves its cut-out to
    /// the other side: the page's insets are read again this often, not only when the size changes.
    static constexpr int kInsetsReadFrames = 15;
    /// The safe area's insets, once known (from the page, or from the --safe-area given).
    std::optional<SafeInsets> safeInsets_;
    bool quit_ = false;
    float lastDt_ = 0;
};

/// main() of the program: parses the command line, runs the game, returns the exit status.
int RunMain(int argc, char** argv);

}  // namespace app
