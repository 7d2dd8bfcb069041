// The command line: what each flag sets, and that every wrong use stops with status 2 and a message
// naming the flag.
#include <gtest/gtest.h>

#include "app/app_options.hpp"
#include "app/game_app.hpp"

namespace {

using app::AppOptions;
using app::ParseCommandLine;
using app::ParseOutcome;

// Hands argument lists to ParseCommandLine and checks the three things it gives back: the kind of
// outcome, the message, and the options written through the second argument. Good lists must end
// in Run or ExitSuccess, wrong ones in UsageError with exit code 2. The last test goes through
// RunMain instead, to see the same status and message come out of the program itself.
TEST(AppOptions, FlagsFillTheOptions) {
    AppOptions o;
    const auto out = ParseCommandLine(
        {"--level-number", "012", "--window", "720x1280", "--fullscreen", "--data-dir", "/tmp/x",
         "--safe-area", "0,80,1080,2220", "--screenshot", "a.png", "--frames", "30"},
        o);
    // Stops here when parsing fails, since the option checks below would then only add noise; the
    // parser's message is printed as the reason.
    ASSERT_EQ(out.kind, ParseOutcome::Run) << out.message;
    EXPECT_EQ(o.levelNumber, 12) << "decimal, not the octal 10";
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // An ASSERT rather than an EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(o.safeArea);
    EXPECT_EQ(*o.safeArea, (engine::Rect{0, 80, 1080, 2220}));
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 30);
    // No flag asks for headless by name: the screenshot path given above brings it about.
    EXPECT_TRUE(o.headless());
}

// A frame limit alone must not make the app headless. It is a separate flag from --frames, which
// is refused without a screenshot.
TEST(AppOptions, QuitAfterFramesKeepsTheWindow) {
    AppOptions o;
    ASSERT_EQ(ParseCommandLine({"--quit-after-frames", "3"}, o).kind, ParseOutcome::Run);
    EXPECT_EQ(o.quitAfterFrames, 3);
    EXPECT_FALSE(o.headless());
}

TEST(AppOptions, DefaultsArePortraitWindowAndBuildAssets) {
    AppOptions o;
    ASSERT_EQ(ParseCommandLine(std::vector<std::string>{}, o).kind, ParseOutcome::Run);
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    // Without the flag the number stays unset, which is distinct from level 1.
    EXPECT_FALSE(o.levelNumber);
    EXPECT_FALSE(o.headless());
    EXPECT_EQ(o.assetsDir, app::DefaultAssetsDir());
    EXPECT_EQ(o.quitAfterFrames, 0);
    EXPECT_TRUE(o.debugPanel) << "F1 opens the debug panel on the desktop";
}

TEST(AppOptions, TheDebugPanelAndTheDeveloperKeysGoEachWithItsFlag) {
    AppOptions o;
    ASSERT_EQ(ParseCommandLine({"--no-debug-panel"}, o).kind, ParseOutcome::Run);
    EXPECT_FALSE(o.debugPanel);
    EXPECT_TRUE(o.developerKeys) << "the keys go only with their own flag";
    // The same `o` is parsed into again. The first call left debugPanel false, yet it must be true
    // afterwards, so a parse starts from the defaults and carries nothing over from the call
    // before.
    ASSERT_EQ(ParseCommandLine({"--no-developer-keys"}, o).kind, ParseOutcome::Run);
    EXPECT_FALSE(o.developerKeys);
    EXPECT_TRUE(o.debugPanel);
}

TEST(AppOptions, HelpAndVersionExitWithSuccess) {
    AppOptions o;
    const auto help = ParseCommandLine({"--help"}, o);
    EXPECT_EQ(help.kind, ParseOutcome::ExitSuccess);
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_NE(help.message.find("--level-number"), std::string::npos);
    const auto version = ParseCommandLine({"--version"}, o);
    EXPECT_EQ(version.kind, ParseOutcome::ExitSuccess);
    EXPECT_NE(version.message.find("catnap"), std::string::npos);
}

// One wrong command line. `args` must not be empty, since its first entry labels the failures, and
// `mentions` is matched as a substring, so it may be a bare flag name or a whole sentence.
struct BadCase {
    std::vector<std::string> args;
    const char* mentions;  // the message must name what was wrong
};

// The table mixes values just past a limit (1000001 for a level, 16385 for a window side),
// malformed numbers (1e3, 0x3), lists of the wrong length, and flags that need or exclude each
// other, such as --frames without --screenshot.
TEST(AppOptions, WrongFlagsAreUsageErrors) {
    const BadCase cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--level-number"}, "level-number"},
        {{"--level-number", "zero"},
         "--level-number: must be a whole number from 1 to 1000000, not \"zero\""},
        {{"--level-number", "0"}, "--level-number: must be a whole number from 1 to 1000000, not \"0\""},
        {{"--level-number", "1e3"}, "not \"1e3\""},
        {{"--level-number", "-1"}, "not \"-1\""},
        {{"--level-number", "1000001"}, "not \"1000001\""},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--window", "16385x960"}, "each side 1 to 16384"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area"},
        {{"--safe-area", "0,0,0,10"}, "--safe-area"},
        {{"--frames", "3"}, "screenshot"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames: must be a whole number from 1 to 100000"},
        {{"--screenshot", ""}, "--screenshot: needs the name of the PNG file to write"},
        {{"--screenshot", "a.png", "--frames", "2.5"}, "not \"2.5\""},
        {{"--quit-after-frames", "0"}, "--quit-after-frames: must be a whole number from 1 to 100000"},
        {{"--quit-after-frames", "2", "--screenshot", "a.png"}, "screenshot"},
        {{"--assets", "/no/such/folder/anywhere"}, "assets"},
        {{"--data-dir", "/dev/null"}, "data-dir"},
        // An empty path is no path: taken for "not given", it meant the player's own data folder.
        {{"--data-dir", ""}, "--data-dir: needs the name of a folder, not \"\""},
        {{"--assets", ""}, "--assets: needs the name of a folder, not \"\""},
        {{"--level-number", "0x3"}, "--level-number: must be a whole number from 1 to 1000000, not \"0x3\""},
        {{"--window", "0x3x960"}, "--window"},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so that nothing a failed parse wrote can reach the next
        // one.
        AppOptions o;
        const auto out = ParseCommandLine(c.args, o);
        EXPECT_EQ(out.kind, ParseOutcome::UsageError) << c.args[0];
        EXPECT_EQ(out.exitCode(), 2) << c.args[0];
        EXPECT_NE(out.message.find(c.mentions), std::string::npos) << out.message;
    }
}

TEST(AppOptions, MainExitsWithStatusTwoOnAWrongFlag) {
    // Writable arrays, because argv is an array of char* and string literals are const. The
    // closing null follows the convention for main and is not counted in the 2 passed below.
    char prog[] = "catnap", flag[] = "--no-such-flag";
    char* argv[] = {prog, flag, nullptr};
    // Capturing has to begin before RunMain writes; GetCapturedStderr below ends it and gives
    // stderr back.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunMain(2, argv), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--no-such-flag"), std::string::npos);
}

}  // namespace
