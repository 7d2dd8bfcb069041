// Command-line parsing with CLI11; errors name the flag and what was wrong with its value.
#include "app/app_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

#include "engine/preference_store.hpp"
#include "engine/whole_number.hpp"

namespace app {

namespace {

/// The check of an option that takes a whole number from `min` to `max`, as typed: the library's own
/// range check would take "1e3" and word a refusal as "Value abc not in range".
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    return CLI::Validator([min, max](std::string& text) { return engine::CheckWholeNumber(text, min, max); },
                          "N");
}

/// The check of an option that names a file or folder: an empty value is refused, not taken for "not
/// given", which would quietly mean the player's own data folder or the build's assets.
CLI::Validator PathGiven(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? "needs the name of " + what + ", not \"\"" : ""; },
        "");
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// "540x960" -> 540, 960; both from 1 to kMaxWindowSide.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && IsWindowSize(w, h);
}

/// "X,Y,W,H" in pixels; width and height at least 1.
bool ParseSafeArea(const std::string& text, engine::Rect& out) {
    int v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string::npos))
            return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!ParseInt(part, v[i]))
            return false;
        start = comma + 1;
    }
    if (v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1)
        return false;
    out = engine::Rect{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    return true;
}

}  // namespace

std::filesystem::path DefaultAssetsDir() {
    return CATNAP_ASSETS_DIR;
}

ParseOutcome ParseCommandLine(const std::vector<std::string>& args, AppOptions& options) {
    CLI::App cli{"Catnap: tap a cat, tap a box, and watch it hop in.", "catnap"};
    cli.set_version_flag("--version", std::string("catnap ") + CATNAP_VERSION);

    AppOptions parsed;
    parsed.assetsDir = DefaultAssetsDir();
    std::string window, safeArea, dataDir, assets, screenshot;
    int level = 0;
    auto* levelOpt = cli.add_option("--level-number", level, "Store N as the player's level and start there")
                         ->transform(WholeNumber(1, 1000000))
                         ->type_name("N");
    cli.add_option("--window", window, "Window size in pixels (default: as it was last closed, or 540x960)")
        ->type_name("WxH");
    cli.add_flag("--fullscreen", parsed.fullscreen,
                 "Start in full screen (as it also does when last closed in full screen)");
    cli.add_option("--data-dir", dataDir, "Folder for the preference file (default $XDG_DATA_HOME/catnap)")
        ->check(PathGiven("a folder"))
        ->check(CLI::Validator(engine::PreferenceStore::FolderProblem, "DIR"))
        ->type_name("DIR");
    cli.add_option("--assets", assets, "Folder of the game data (default: this build's assets)")
        ->check(PathGiven("a folder"))
        ->check(CLI::ExistingDirectory)
        ->type_name("DIR");
    cli.add_option("--safe-area", safeArea,
                   "Safe area in pixels from the lower-left corner, for testing cut-outs")
        ->type_name("X,Y,W,H");
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Render headless, write a PNG and exit")
                        ->type_name("FILE");
    cli.add_option("--frames", parsed.frames, "Frames to render before --screenshot is taken (default 1)")
        ->transform(WholeNumber(1, 100000))
        ->needs(shotOpt)
        ->type_name("N");
    cli.add_option("--quit-after-frames", parsed.quitAfterFrames,
                   "Open the window, draw N frames and quit (for timing start-up)")
        ->transform(WholeNumber(1, 100000))
        ->excludes(shotOpt)
        ->type_name("N");
    bool noDebugPanel = false;
    cli.add_flag("--no-debug-panel", noDebugPanel, "F1 does not open the debug options panel");
    bool noDeveloperKeys = false;
    cli.add_flag("--no-developer-keys", noDeveloperKeys,
                 "The game's developer keys (R, X, the arrows, M, 1, 2, Space) do nothing");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {ParseOutcome::ExitSuccess, cli.help()};
    } catch (const CLI::CallForVersion&) {
        return {ParseOutcome::ExitSuccess, std::string("catnap ") + CATNAP_VERSION + "\n"};
    } catch (const CLI::ParseError& e) {
        return {ParseOutcome::UsageError,
                std::string("catnap: ") + e.what() + "\nRun with --help for more information.\n"};
    }

    auto usage = [](const std::string& text) {
        return ParseOutcome{ParseOutcome::UsageError,
                            "catnap: " + text + "\nRun with --help for more information.\n"};
    };
    parsed.windowGiven = !window.empty();
    if (parsed.windowGiven && !ParseWindowSize(window, parsed.windowWidth, parsed.windowHeight))
        return usage("--window: \"" + window + "\" is not a size like 540x960 (each side 1 to " +
                     std::to_string(kMaxWindowSide) + ")");
    if (!safeArea.empty()) {
        engine::Rect r;
        if (!ParseSafeArea(safeArea, r))
            return usage("--safe-area: \"" + safeArea +
                         "\" is not four whole numbers X,Y,W,H (W, H at least 1)");
        parsed.safeArea = r;
    }
    // An empty name would leave the flag's headless run for an open window that never ends.
    if (*shotOpt && screenshot.empty())
        return usage("--screenshot: needs the name of the PNG file to write");
    if (*levelOpt)
        parsed.levelNumber = level;
    if (!dataDir.empty())  // only when not given: an empty value is refused above
        parsed.dataDir = dataDir;
    if (!assets.empty())
        parsed.assetsDir = assets;
    parsed.screenshot = screenshot;
    parsed.debugPanel = !noDebugPanel;
    parsed.developerKeys = !noDeveloperKeys;
    options = std::move(parsed);
    return {};
}

ParseOutcome ParseCommandLine(int argc, char** argv, AppOptions& options) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args, options);
}

}  // namespace app
