// The preference file: defaults, explicit saves, crash safety and damaged files.
#include "engine/preference_store.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/runtime_fixture.hpp"

namespace {

using testing_support::RuntimeTest;
using testing_support::TempDir;

class PreferenceStoreTest : public RuntimeTest {};

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestartUnsavedOnesDoNot) {
    TempDir dir;
    {
        engine::PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("LevelKey_", 1), 1);
        store.SetInt("LevelKey_", 7);
        ASSERT_TRUE(store.Save());
        store.SetInt("Haptic", 0);  // never saved: lost with the process
    }
    engine::PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("LevelKey_", 1), 7);
    EXPECT_FALSE(again.HasKey("Haptic"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp")) << "no temporary file is left";
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndReadAsEmpty) {
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"truncated", "{\"LevelKey_\": 4"},
        {"not an object", "[1, 2, 3]"},
        {"not an integer", "{\"LevelKey_\": \"four\"}"},
        {"out of range", "{\"LevelKey_\": 99999999999}"},
        {"binary junk", "\x01\x02\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            std::ofstream out(dir.path() / "prefs.json", std::ios::binary);
            out << c.content;
        }
        logs->Clear();
        engine::PreferenceStore store(dir.path());
        EXPECT_TRUE(store.values().empty());
        ASSERT_TRUE(store.quarantined().has_value());
        EXPECT_TRUE(std::filesystem::exists(*store.quarantined()))
            << "the damaged file is kept for inspection";
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "prefs.json was ignored"));
        store.SetInt("LevelKey_", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 2);
    }
}

TEST_F(PreferenceStoreTest, AFailedSaveLeavesTheOldFile) {
    TempDir dir;
    engine::PreferenceStore store(dir.path());
    store.SetInt("LevelKey_", 3);
    ASSERT_TRUE(store.Save());
    // A directory where the temporary file should go makes the write fail.
    std::filesystem::create_directory(dir.path() / "prefs.json.tmp");
    store.SetInt("LevelKey_", 9);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "cannot write"));
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 3);
}

TEST_F(PreferenceStoreTest, TheAfterSaveHookRunsOnceTheFileIsWrittenAndNotForAFailedSave) {
    TempDir dir;
    engine::PreferenceStore store(dir.path());
    int calls = 0;
    std::int32_t onDisk = 0;
    store.SetAfterSave([&] {
        ++calls;
        onDisk = engine::PreferenceStore(dir.path()).GetInt("LevelKey_");
    });
    store.SetInt("LevelKey_", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(onDisk, 4);  // the hook sees the new file

    std::filesystem::create_directory(dir.path() / "prefs.json.tmp");
    store.SetInt("LevelKey_", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(calls, 1);
}

}  // namespace
