// The command line of the desktop program: what the player (or a test) asked for, parsed with CLI11.
// Parsing never exits the process; it says whether to run, to stop with success (--help, --version)
// or to stop with a usage error (exit status 2), and hands back the text to print.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/rect.hpp"

namespace app {

/// The largest window side taken, in pixels, from the command line or kept from the last session.
constexpr int kMaxWindowSide = 16384;

/// Both sides from 1 to kMaxWindowSide.
constexpr bool IsWindowSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

struct AppOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    /// --window was given: the size kept from the last session is not used.
    bool windowGiven = false;
    bool fullscreen = false;
    /// Stored as the player's level before the game starts, as the arrow keys would.
    std::optional<int> levelNumber;
    /// Where the preference file (and the analytics log) live; empty: the user's data directory.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    /// Safe area in pixels, origin at the lower-left corner; unset: the whole screen.
    std::optional<engine::Rect> safeArea;
    /// Render `frames` frames without showing a window, write this PNG and stop.
    std::filesystem::path screenshot;
    int frames = 1;
    /// With a window: quit after this many frames (0: run until closed); start-up timing uses it.
    int quitAfterFrames = 0;
    /// F1 opens the debug options panel; off with --no-debug-panel (the browser's page passes it
    /// unless its address asks for the panel).
    bool debugPanel = true;
    /// The game's developer keys (R, X, the arrows, M, 1, 2, Space) reach it; off with
    /// --no-developer-keys (the browser's page passes it unless its address asks for debugging: Right
    /// skips a level for good).
    bool developerKeys = true;

    bool headless() const { return !screenshot.empty(); }
};

struct ParseOutcome {
    enum Kind { Run, ExitSuccess, UsageError } kind = Run;
    /// Help, version or the error with a hint; printed to stdout for success, stderr for errors.
    std::string message;
    int exitCode() const { return kind == UsageError ? 2 : 0; }
};

/// Parses `args` (without the program name); fills `options` when the outcome is Run.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, AppOptions& options);
ParseOutcome ParseCommandLine(int argc, char** argv, AppOptions& options);

/// The assets folder of the build this program came from.
std::filesystem::path DefaultAssetsDir();

}  // namespace app
