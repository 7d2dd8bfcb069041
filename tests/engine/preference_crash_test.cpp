// Crash safety of saves: a child process saves in a loop and is killed (SIGKILL) at random moments, and
// at every single step of a save through an injected fault layer. After each kill the file must parse,
// hold exactly the old or the new values, and the next start must carry on from there.
// CATNAP_CRASH_TRIALS raises the number of random kills, and a tenth of it the rounds of kills at every
// step (scripts/soak runs many more).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/preference_store.hpp"
#include "support/faulty_file_system.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using testing_support::FaultyFileSystem;
using testing_support::TempDir;

// One consistent state: every key derives from the level, so a mix of two saves shows.
void Store(engine::PreferenceStore& store, std::int32_t level) {
    store.SetInt("LevelKey_", level);
    store.SetInt("PlayCountSaveKey_", level * 3);
    store.SetInt("MoneySaveKey_", -level);
}

// The level of a consistent file; fails the test on a damaged or mixed one.
std::int32_t CheckedLevel(const std::filesystem::path& dir) {
    engine::PreferenceStore store(dir);
    EXPECT_FALSE(store.quarantined().has_value()) << "the file always parses";
    const std::int32_t level = store.GetInt("LevelKey_", 0);
    EXPECT_EQ(store.GetInt("PlayCountSaveKey_", 0), level * 3) << "no mix of two saves";
    EXPECT_EQ(store.GetInt("MoneySaveKey_", 0), -level) << "no mix of two saves";
    return level;
}

int Trials(int fallback) {
    const char* env = std::getenv("CATNAP_CRASH_TRIALS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

TEST(PreferenceCrashTest, KilledAtRandomMomentsTheFileHoldsTheOldOrTheNewStateAndProgressIsKept) {
    TempDir dir;
    const int trials = Trials(25);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int32_t level = 0;  // what the last start read
    int killedMidSave = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // A start, then saves as fast as the disk takes them, each confirmed once durable.
            engine::PreferenceStore store(dir.path(), engine::PreferenceStore::SaveMode::Background);
            std::int32_t next = store.GetInt("LevelKey_", 0);
            for (;;) {
                Store(store, ++next);
                store.Save();
                if (!store.Flush())
                    ::_exit(3);
                if (::write(pipeFds[1], &next, sizeof next) != sizeof next)
                    ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed on its own, status " << WEXITSTATUS(status);
        std::int32_t confirmed = level, n = 0;
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n)
            confirmed = n;
        ::close(pipeFds[0]);

        const std::int32_t now = CheckedLevel(dir.path());
        ASSERT_GE(now, confirmed) << "a confirmed save was lost";
        ASSERT_LE(now, confirmed + 1) << "only the save in flight may be missing";
        killedMidSave += now == confirmed + 1 || std::filesystem::exists(dir.path() / "prefs.json.tmp");
        level = now;
    }
    std::cout << "[ crash ] " << trials << " random kills, " << killedMidSave
              << " inside a save's window, final level " << level << "\n";
}

TEST(PreferenceCrashTest, KilledAtEveryStepOfASaveTheFileHoldsTheOldOrTheNewState) {
    // The calls of one save: unlink, open, write, fsync, close, rename, open folder, fsync, close.
    constexpr int kCalls = 9;
    constexpr int kRename = 5;
    TempDir dir;
    {
        engine::PreferenceStore store(dir.path());
        Store(store, 10);
        store.Save();
        ASSERT_TRUE(store.Flush());
    }
    // A tenth as many rounds as random kills (one, in the suite).
    for (int repeat = 0; repeat < std::max(1, Trials(10) / 10); ++repeat) {
        for (int step = 0; step < kCalls; ++step) {
            SCOPED_TRACE("killed before call " + std::to_string(step));
            const std::int32_t before = CheckedLevel(dir.path());
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                engine::PreferenceStore store(dir.path(), engine::PreferenceStore::SaveMode::Background);
                store.SetFileSystemCalls(
                    std::make_shared<FaultyFileSystem>(step, FaultyFileSystem::Fault::Kill));
                Store(store, store.GetInt("LevelKey_", 0) + 1);
                store.Save();
                store.Flush();
                ::_exit(0);  // not reached: the fault layer kills the process
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const std::int32_t after = CheckedLevel(dir.path());
            EXPECT_EQ(after, step > kRename ? before + 1 : before)
                << "the new state exists exactly once the rename has happened";
            // The next start saves over whatever the kill left behind.
            engine::PreferenceStore store(dir.path());
            Store(store, after + 1);
            store.Save();
            ASSERT_TRUE(store.Flush());
            EXPECT_EQ(CheckedLevel(dir.path()), after + 1);
        }
    }
}

}  // namespace
