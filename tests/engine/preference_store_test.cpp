// The preference file: defaults, saves through the writer thread, damaged and odd files, links, and
// failures at every step of a write.
#include "engine/preference_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/preference_file.hpp"
#include "support/faulty_file_system.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using Mode = engine::PreferenceStore::SaveMode;
using testing_support::FaultyFileSystem;
using testing_support::RuntimeTest;
using testing_support::TempDir;

// Drives PreferenceStore against real temporary folders and checks both what it holds in memory
// and what is left on disk. A typical test plants a prefs.json or saves one, waits with Flush,
// then opens a second store on the same folder to see what a restart would read. Tests that check
// warnings use the fixture's runtime and its captured log. Faults come from FileSystemCalls
// subclasses handed to the store, which fail, delay or count single calls. Save only hands over a
// snapshot in background mode, so the disk is inspected after Flush or after the store is
// destroyed.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The helper covers tests that need the runtime's own store. Tests that build their own stores use
// a TempDir directly.
class PreferenceStoreTest : public RuntimeTest {
protected:
    /// Starts a runtime on a fresh folder whose prefs.json holds `bytes`; returns the folder.
    fs::path StartWithFile(const std::string& bytes) {
        const TempDir& dir = NewFolder();
        // The file has to be in place before MakeRuntime, because a store reads it while it is
        // being constructed.
        WriteFile(dir.path() / "prefs.json", bytes);
        MakeRuntime(dir.path());
        return dir.path();
    }
};

// Binary mode keeps the bytes exact for comparisons with the originals. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Matches by name prefix, since the rest of the name varies. The order is whatever the directory
// iteration yields, so a caller that compares lists has to sort.
std::vector<fs::path> SetAsideCopies(const fs::path& dir) {
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.json.damaged-"))
            copies.push_back(e.path());
    return copies;
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestartUnsavedOnesDoNot) {
    for (Mode mode : {Mode::Background, Mode::Synchronous}) {
        SCOPED_TRACE(mode == Mode::Background ? "background" : "synchronous");
        TempDir dir;
        {
            // The inner block ends this store's life before the next one opens the folder, as a
            // restart would.
            engine::PreferenceStore store(dir.path(), mode);
            EXPECT_EQ(store.saveMode(), mode);
            EXPECT_EQ(store.GetInt("LevelKey_", 1), 1);
            store.SetInt("LevelKey_", 7);
            store.Save();
            ASSERT_TRUE(store.Flush());
            store.SetInt("Haptic", 0);  // never saved: lost with the process
        }
        // Reads from disk alone, so the value 7 can only come from the file, and the missing
        // Haptic shows that destruction does not save unsaved changes.
        engine::PreferenceStore again(dir.path());
        EXPECT_EQ(again.GetInt("LevelKey_", 1), 7);
        EXPECT_FALSE(again.HasKey("Haptic"));
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp")) << "no temporary file is left";
    }
}

// No Flush is called here: the closing brace runs the destructor, which has to get snapshot 50 to
// disk before it returns. Earlier snapshots may be skipped, so only the last level is checked.
TEST_F(PreferenceStoreTest, DestroyingTheStoreWaitsForTheLastSave) {
    TempDir dir;
    {
        engine::PreferenceStore store(dir.path(), Mode::Background);
        for (int level = 1; level <= 50; ++level) {
            store.SetInt("LevelKey_", level);
            store.Save();
        }
    }
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 50);
}

// Holds the writer inside its first write until released, to see what piles up behind it.
class GatedFileSystem : public engine::FileSystemCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override {
        std::unique_lock lock(mutex_);
        // O_CREAT picks out the open that creates the temporary file, so reads and the folder open
        // pass without being counted or held. The wait gives up the mutex, which lets
        // AwaitFirstWrite and Release get in while the writer is stuck.
        if (flags & O_CREAT) {
            ++writes_;
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        }
        return FileSystemCalls::Open(path, flags, mode);
    }
    // entered_ stays set, so this returns at once if the writer reached the gate before the test
    // got here.
    void AwaitFirstWrite() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    // The gate stays open from here on: later writes still count themselves but no longer wait.
    void Release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Counts attempts to open a file for writing, including one still held at the gate. The lock
    // is needed because the writer thread changes the counter.
    int writes() {
        std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both flags go from false to true once and are never reset. They are the wait conditions, so
    // a notification sent before the other side waits is not lost.
    bool entered_ = false, open_ = false;
    int writes_ = 0;
};

// Snapshot 1 is held at the gate while levels 2 to 9 are saved. Each newer snapshot takes the
// place of the one waiting, so after the release only 9 is written: two writes in all. If Save
// waited for the disk, the loop would hang, as Release comes after it.
TEST_F(PreferenceStoreTest, ANewerSnapshotReplacesOneNotYetWrittenAndTheMainThreadNeverWaits) {
    TempDir dir;
    auto gate = std::make_shared<GatedFileSystem>();
    engine::PreferenceStore store(dir.path(), Mode::Background);
    store.SetFileSystemCalls(gate);
    // The hook raises this plain int on the writer's thread, so the test reads it only after
    // Flush.
    int hooks = 0;
    store.SetAfterSave([&] { ++hooks; });
    store.SetInt("LevelKey_", 1);
    store.Save();
    // Without this wait, level 2 could replace level 1 before the writer picked it up, and the
    // count of two writes would depend on timing.
    gate->AwaitFirstWrite();
    // The writer is stuck on the disk; these saves return at once and only the newest is kept.
    for (int level = 2; level <= 9; ++level) {
        store.SetInt("LevelKey_", level);
        store.Save();
    }
    gate->Release();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(gate->writes(), 2) << "the first snapshot and the newest";
    EXPECT_EQ(hooks, 2) << "the hook runs after each durable write";
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 9);
}

TEST_F(PreferenceStoreTest, AWriterStartedAheadWritesNothingUntilASaveAndThenOnItsThread) {
    TempDir dir;
    engine::PreferenceStore store(dir.path(), Mode::Background);
    // A default-constructed id stands for no thread. That is how the check below against
    // std::thread::id() proves the hook ran at all, before the next one proves it ran on another
    // thread.
    std::thread::id hookThread;
    store.SetAfterSave([&] { hookThread = std::this_thread::get_id(); });
    store.StartWriter();
    store.StartWriter();  // once is enough; again does nothing
    // With nothing saved yet, Flush succeeds at once and must not create a file.
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json"));
    store.SetInt("LevelKey_", 3);
    store.Save();
    ASSERT_TRUE(store.Flush());
    EXPECT_NE(hookThread, std::thread::id());
    EXPECT_NE(hookThread, std::this_thread::get_id());
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 3);
}

// There is deliberately no Flush: the file and the hook's results are checked straight after Save,
// which is only right if all the work happened inside that call.
TEST_F(PreferenceStoreTest, SynchronousModeWritesInsideSaveAndCallsTheHookThere) {
    TempDir dir;
    engine::PreferenceStore store(dir.path(), Mode::Synchronous);
    std::thread::id hookThread;
    // Starts false so that a hook which never ran fails the test too. The hook reads the file
    // itself, so it must be called after the new file has taken its place.
    bool durableWhenHooked = false;
    store.SetAfterSave([&] {
        hookThread = std::this_thread::get_id();
        durableWhenHooked =
            ReadFile(dir.path() / "prefs.json").find("\"MoneySaveKey_\": 5") != std::string::npos;
    });
    store.SetInt("MoneySaveKey_", 5);
    store.Save();
    EXPECT_EQ(hookThread, std::this_thread::get_id());
    EXPECT_TRUE(durableWhenHooked) << "the hook sees the new file";
}

TEST_F(PreferenceStoreTest, WholeFilesThatCannotBeReadAreSetAsideByteForByte) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The truncated case keeps nothing because its 4 could be the start of a longer number. The
    // too big case would parse if it were shorter: 15 bytes of opening text, the full limit in
    // spaces and a closing brace make 16 bytes over the limit, so size alone rejects it.
    const Case cases[] = {
        {"truncated", "{\"LevelKey_\": 4"},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"binary junk", "\x01\x02\xff"},
        {"deep nesting", std::string(20000, '[') + std::string(20000, ']')},
        {"too big", "{\"LevelKey_\": 4" + std::string(engine::kMaxPreferenceFileBytes, ' ') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = StartWithFile(c.content);
        engine::PreferenceStore& store = rt->prefs();
        EXPECT_TRUE(store.values().empty());
        ASSERT_TRUE(store.quarantined().has_value());
        EXPECT_EQ(ReadFile(*store.quarantined()), c.content) << "the original bytes are kept";
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "prefs.json was ignored"))
            << "the warning reaches a sink attached with the runtime";
        // Once the unreadable file has been set aside, the store has to save normally again.
        store.SetInt("LevelKey_", 2);
        store.Save();
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(engine::PreferenceStore(dir).GetInt("LevelKey_"), 2);
    }
}

TEST_F(PreferenceStoreTest, ADamagedValueIsDroppedByNameAndTheRestIsKept) {
    struct Case {
        const char* value;
        bool kept;
        std::int32_t expected;
    };
    // The first two values are the ends of the 32-bit range, and the next out-of-range pair lies
    // one step outside them. 7.0 is dropped although it is a whole number, because only integer
    // literals count. 1e-400 is too small for a double and must not turn into 0.
    const Case cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648},
        {"-0", true, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"18446744073709551611", false, 0},  // would wrap to -5 if read as signed
        {"99999999999999999999999", false, 0},
        {"1e400", false, 0},  // beyond a double
        {"-1e400", false, 0},
        {"1e-400", false, 0},
        {"7.5", false, 0},
        {"7.0", false, 0},
        {"\"x\"", false, 0},
        {"null", false, 0},
        {"true", false, 0},
        {"[1]", false, 0},
        {"{\"a\": 1}", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value under test sits between two good members, so both neighbours show that the
        // drop is limited to one name. The label is a string and is dropped in every case, so the
        // original is set aside even when Haptic is kept. Its text looks like an overflowing
        // number and must not be treated as one.
        const std::string original = std::string("{\"LevelKey_\": 7, \"Haptic\": ") + c.value +
                                     ", \"label\": \"1e400 in a string\", \"MoneySaveKey_\": 300}";
        const fs::path dir = StartWithFile(original);
        engine::PreferenceStore& store = rt->prefs();
        EXPECT_EQ(store.GetInt("LevelKey_"), 7);
        EXPECT_EQ(store.GetInt("MoneySaveKey_"), 300);
        EXPECT_FALSE(store.HasKey("label"));
        EXPECT_EQ(store.HasKey("Haptic"), c.kept);
        if (c.kept) {
            EXPECT_EQ(store.GetInt("Haptic"), c.expected);
        } else {
            EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "dropped \"Haptic\""));
        }
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "dropped \"label\""));
        ASSERT_TRUE(store.quarantined().has_value());
        EXPECT_EQ(ReadFile(*store.quarantined()), original);
        // What was kept is on disk at once, without waiting for the game's next save.
        ASSERT_TRUE(store.Flush());
        engine::PreferenceStore again(dir);
        EXPECT_EQ(again.GetInt("LevelKey_"), 7);
        EXPECT_FALSE(again.quarantined().has_value()) << "the rewritten file is clean";
    }
}

TEST_F(PreferenceStoreTest, AFileBrokenHalfwayKeepsTheMembersWholeBeforeTheFault) {
    struct Case {
        const char* name;
        std::string content;
        std::map<std::string, std::int32_t> kept;
    };
    // A member survives only if it was complete before the fault. In the repeated key case 3 is
    // read first, then 9 replaces it and is confirmed by its comma. The fault comes later, at
    // Music, so 9 is kept. Nested values are skipped without spoiling the members after them.
    const Case cases[] = {
        {"cut inside a literal",
         R"({"LevelKey_": 7, "MoneySaveKey_": 300, "Haptic": tru)",
         {{"LevelKey_", 7}, {"MoneySaveKey_", 300}}},
        // "30" may be the start of "300": a value counts only once the comma or brace after it is read.
        {"cut after a number", R"({"LevelKey_": 7, "MoneySaveKey_": 30)", {{"LevelKey_", 7}}},
        {"cut inside a key", R"({"LevelKey_": 7, "Mon)", {{"LevelKey_", 7}}},
        {"junk after the object", "{\"LevelKey_\": 7}\n\x01garbage", {{"LevelKey_", 7}}},
        {"a nested value before the fault",
         R"({"list": [1, {"a": 2}], "LevelKey_": 5, x})",
         {{"LevelKey_", 5}}},
        {"a repeated key, the last one whole",
         R"({"LevelKey_": 3, "LevelKey_": 9, "Music": })",
         {{"LevelKey_", 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = StartWithFile(c.content);
        engine::PreferenceStore& store = rt->prefs();
        EXPECT_EQ(store.values(), c.kept);
        ASSERT_TRUE(store.quarantined().has_value());
        EXPECT_EQ(ReadFile(*store.quarantined()), c.content);
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "is not valid JSON"));
        // The warning gives the number of members kept, for instance 2 for the cut literal, where
        // LevelKey_ and MoneySaveKey_ survive.
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "kept " + std::to_string(c.kept.size())));
        ASSERT_TRUE(store.Flush());
        engine::PreferenceStore again(dir);
        EXPECT_EQ(again.values(), c.kept) << "what was kept is on disk at once";
        EXPECT_FALSE(again.quarantined().has_value());
    }
}

// Three damaged files in a row are set aside under the same folder, quickly enough that a time
// stamp alone could give them equal names. Each copy must still get its own name, or an earlier
// original would be lost.
TEST_F(PreferenceStoreTest, SetAsideCopiesNeverReplaceEarlierOnes) {
    TempDir dir;
    const std::string damaged[] = {"{broken 1", "{broken 2", "{broken 3"};
    for (const auto& bytes : damaged) {
        WriteFile(dir.path() / "prefs.json", bytes);
        engine::PreferenceStore store(dir.path());  // all within the same second
        ASSERT_TRUE(store.quarantined().has_value());
    }
    std::vector<std::string> kept;
    for (const auto& copy : SetAsideCopies(dir.path()))
        kept.push_back(ReadFile(copy));
    // Directory order is unspecified, while the damaged array is already in sorted order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>(std::begin(damaged), std::end(damaged)));
}

TEST_F(PreferenceStoreTest, ADamagedFileStaysInPlaceUntilItsRepairIsOnDisk) {
    struct Case {
        const char* name;
        bool diskFull;
        int linkError;          // 0: hard links work
        bool damagedFileStays;  // after the first start
    };
    // With hard links the damaged original can have a second name while prefs.json stays where it
    // is. On a full disk the repair cannot be written, so the damaged file must remain for the
    // next start. Without hard links the original is moved instead.
    const Case cases[] = {
        {"full disk", true, 0, true},
        {"room on the disk", false, 0, false},
        {"no hard links: the original is moved, as before", false, EPERM, false},
    };
    const std::string damaged = R"({"LevelKey_": 7, "Haptic": "x"})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRuntime();  // a fresh log
        const TempDir& dir = NewFolder();
        const fs::path file = dir.path() / "prefs.json";
        WriteFile(file, damaged);
        {
            auto calls = std::make_shared<testing_support::ConstrainedFileSystem>(c.diskFull, c.linkError);
            // The calls go in through the constructor because the load already sets the copy aside
            // and starts the repair. Setting them afterwards would be too late.
            engine::PreferenceStore store(dir.path(), Mode::Background, calls);
            EXPECT_EQ(store.GetInt("LevelKey_"), 7);
            // Reports on the repair started by the load, as nothing here has called Save.
            EXPECT_EQ(store.Flush(), !c.diskFull);
            EXPECT_EQ(logs->Contains(engine::LogLevel::Error, "No space left on device"), c.diskFull);
            ASSERT_TRUE(store.quarantined().has_value());
            EXPECT_EQ(ReadFile(*store.quarantined()), damaged);
        }
        EXPECT_EQ(ReadFile(file) == damaged, c.damagedFileStays);
        // This start has no faults. After the full disk case it finds the damaged file again,
        // keeps 7 again and this time gets the repair to disk. In the other cases it finds a
        // repaired file and has nothing to set aside.
        engine::PreferenceStore again(dir.path());
        EXPECT_EQ(again.GetInt("LevelKey_"), 7) << "the kept values are read again";
        EXPECT_EQ(again.quarantined().has_value(), c.damagedFileStays) << "and repaired again";
        ASSERT_TRUE(again.Flush());
        EXPECT_EQ(engine::PreferenceStore(dir.path()).values(),
                  (std::map<std::string, std::int32_t>{{"LevelKey_", 7}}));
        // The full disk case has been through two loads that set the file aside, so there may be
        // several copies. Each must hold the original bytes.
        for (const auto& copy : SetAsideCopies(dir.path()))
            EXPECT_EQ(ReadFile(copy), damaged);
    }
}

// Fails the reading of prefs.json at the open or at the first read; writes go through.
class UnreadableFile : public engine::FileSystemCalls {
public:
    // Zero means that step works. The tests give one nonzero error, so either the open or the read
    // fails.
    UnreadableFile(int openError, int readError) : openError_(openError), readError_(readError) {}
    int Open(const char* path, int flags, mode_t mode) override {
        // The access mode has to be masked out and compared, because O_RDONLY is not a bit that
        // can be tested on its own. The name check leaves the temporary file and the folder alone.
        if (openError_ != 0 && (flags & O_ACCMODE) == O_RDONLY && fs::path(path).filename() == "prefs.json") {
            errno = openError_;
            return -1;
        }
        return FileSystemCalls::Open(path, flags, mode);
    }
    // Only a descriptor arrives here, not a path, so a set readError_ fails every read made
    // through this object.
    ssize_t Read(int fd, void* data, std::size_t size) override {
        if (readError_ == 0)
            return FileSystemCalls::Read(fd, data, size);
        errno = readError_;
        return -1;
    }

private:
    int openError_, readError_;
};

// An unreadable file may hold good progress, unlike a damaged one. The store therefore starts
// empty, does not set the file aside and refuses to save, so level 40 is not replaced by the level
// 1 of this run.
TEST_F(PreferenceStoreTest, AFileThatCannotBeOpenedOrReadIsLeftAloneAndNeverSavedOver) {
    struct Case {
        const char* name;
        int openError, readError;
    };
    const Case cases[] = {
        {"no permission (left by a run with sudo)", EACCES, 0},
        {"a disk fault at the open", EIO, 0},
        {"a disk fault at the read", 0, EIO},
    };
    const std::string progress = R"({"LevelKey_": 40})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRuntime();  // a fresh log
        const TempDir& dir = NewFolder();
        const fs::path file = dir.path() / "prefs.json";
        WriteFile(file, progress);
        {
            engine::PreferenceStore store(dir.path(), Mode::Background,
                                          std::make_shared<UnreadableFile>(c.openError, c.readError));
            EXPECT_TRUE(store.values().empty());
            EXPECT_TRUE(store.savesHeldBack());
            EXPECT_FALSE(store.quarantined().has_value());
            // The expected text comes from the same errno value as the fault, so the test does not
            // depend on how the platform words it.
            const std::string reason = std::strerror(c.openError != 0 ? c.openError : c.readError);
            EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, file.string() + " cannot be "))
                << "names the file";
            EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, reason));
            EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, "progress is not saved this run"));
            store.SetInt("LevelKey_", 1);
            store.Save();
            // Flush has to report failure even though no write was tried, or the caller would take
            // the progress as saved.
            EXPECT_FALSE(store.Flush());
        }
        // Checked after the block, so the destructor has also had its chance to write.
        EXPECT_EQ(ReadFile(file), progress) << "never saved over, not even at the end";
        EXPECT_TRUE(SetAsideCopies(dir.path()).empty());
        EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 40) << "a run that can read it";
    }
}

TEST_F(PreferenceStoreTest, ThingsThatAreNotFilesAreSetAsideWithoutHangingOrReading) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* reason;
    };
    // Each entry would cause trouble if opened like a normal file: a blocking open of a FIFO waits
    // for a writer, and /dev/zero has no end. The dangling link points into a missing folder, so a
    // save could not go through it either.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "FIFO"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "device"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
        {"dangling link into a missing folder",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone" / "prefs.json", p); },
         "folder that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir& dir = NewFolder();
        const fs::path file = dir.path() / "prefs.json";
        c.plant(file);
        MakeRuntime(dir.path());
        EXPECT_TRUE(rt->prefs().values().empty());
        EXPECT_TRUE(logs->Contains(engine::LogLevel::Warning, c.reason));
        ASSERT_TRUE(rt->prefs().quarantined().has_value());
        rt->prefs().SetInt("LevelKey_", 4);
        rt->prefs().Save();
        ASSERT_TRUE(rt->prefs().Flush());
        // symlink_status does not follow links, so a link left at this path would fail the check
        // even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "saves land in a fresh regular file";
        EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 4);
    }
}

// The link sits where a save puts its temporary file. Opening that name for writing without
// removing it first would follow the link and overwrite victim.txt.
TEST_F(PreferenceStoreTest, APlantedTempLinkIsRemovedNotFollowed) {
    TempDir dir;
    const fs::path victim = dir.path() / "victim.txt";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, dir.path() / "prefs.json.tmp");
    engine::PreferenceStore store(dir.path());
    store.SetInt("LevelKey_", 3);
    store.Save();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(victim), "keep me");
    // Looks at the link itself, so a leftover link would be noticed even if its target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "prefs.json.tmp")));
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 3);
}

TEST_F(PreferenceStoreTest, ALinkedFileIsReadAndSavedThroughAndTheLinkStays) {
    const TempDir& dir = NewFolder();
    const fs::path elsewhere = dir.path() / "synced";
    fs::create_directory(elsewhere);
    const fs::path data = dir.path() / "data";
    fs::create_directory(data);
    const fs::path target = elsewhere / "catnap-prefs.json";
    const fs::path link = data / "prefs.json";
    // The target is missing but its folder exists, so this link is usable: the first save creates
    // the target. A link into a missing folder is set aside instead.
    fs::create_symlink(target, link);
    {
        engine::PreferenceStore store(data);  // the target does not exist yet
        store.SetInt("LevelKey_", 5);
        store.Save();
        ASSERT_TRUE(store.Flush());
    }
    // A save ends in a rename, which would replace the link if it were aimed at the link's own
    // path. The link surviving shows that the rename happens at the target.
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(engine::PreferenceStore(data).GetInt("LevelKey_"), 5);
    {
        engine::PreferenceStore store(data);
        store.SetInt("LevelKey_", 6);
        store.Save();
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_NE(ReadFile(target).find("\"LevelKey_\": 6"), std::string::npos) << "the target holds the save";

    // A damaged target is set aside beside itself, and saves keep landing through the link.
    WriteFile(target, "{\"LevelKey_\": 8, \"Haptic\": \"x\"}");
    MakeRuntime(data);
    EXPECT_EQ(rt->prefs().GetInt("LevelKey_"), 8);
    ASSERT_TRUE(rt->prefs().Flush());
    ASSERT_TRUE(rt->prefs().quarantined().has_value());
    // The copy's path is reported with links resolved, so the expected folder is made canonical
    // too. Being beside the target keeps the set-aside file out of the data folder.
    EXPECT_EQ(rt->prefs().quarantined()->parent_path(), fs::canonical(elsewhere));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(engine::PreferenceStore(data).GetInt("LevelKey_"), 8);
}

TEST_F(PreferenceStoreTest, AFailureAtAnyStepOfASaveLeavesTheOldOrTheNewFileAndIsLogged) {
    // One save makes these calls, in order.
    enum Step { Unlink, Open, Write, Fsync, Close, Rename, OpenFolder, FsyncFolder, CloseFolder };
    struct Case {
        Step step;
        FaultyFileSystem::Fault fault;
        bool newFile;  // the rename happened
        bool ok;       // Flush reports success
    };
    using F = FaultyFileSystem::Fault;
    // The rename is the dividing line. A failure up to and including it leaves level 3 and makes
    // Flush report failure. After it level 9 is already in place, so trouble with the folder is
    // not counted as a failed save. A failed close still counts, because it comes before the
    // rename.
    const Case cases[] = {
        {Unlink, F::Fail, false, false},
        {Open, F::Fail, false, false},
        {Write, F::Fail, false, false},
        {Fsync, F::Fail, false, false},
        {Close, F::Fail, false, false},
        {Rename, F::Fail, false, false},
        // Some file systems cannot flush a folder; the renamed file is whole by then.
        {OpenFolder, F::Fail, true, true},
        {FsyncFolder, F::Fail, true, true},
        {CloseFolder, F::Fail, true, true},
        {Write, F::ShortWrite, true, true},  // a short write goes on with the rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + (c.fault == F::ShortWrite ? " short" : ""));
        const TempDir& dir = NewFolder();
        MakeRuntime(dir.path());
        engine::PreferenceStore& store = rt->prefs();
        store.SetInt("LevelKey_", 3);
        store.Save();
        ASSERT_TRUE(store.Flush());
        // Installed after the first good save, so step counts from the first call of the second
        // save. The enum's order must therefore match the order of calls: Rename is 5, the sixth
        // call.
        store.SetFileSystemCalls(std::make_shared<FaultyFileSystem>(c.step, c.fault));
        store.SetInt("LevelKey_", 9);
        store.Save();
        EXPECT_EQ(store.Flush(), c.ok);
        EXPECT_EQ(logs->Contains(engine::LogLevel::Error, "Preferences: not saved"), !c.ok);
        engine::PreferenceStore again(dir.path());
        EXPECT_FALSE(again.quarantined().has_value()) << "the file always parses";
        EXPECT_EQ(again.GetInt("LevelKey_"), c.newFile ? 9 : 3);
        // Holds for the failed saves too, so a save that gives up must also clear away its
        // temporary file.
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
    }
}

TEST_F(PreferenceStoreTest, TheRecordsOfTwentyThousandLevelsWonAreSavedAndReadBack) {
    TempDir dir;
    std::map<std::string, std::int32_t> values{{"LevelKey_", 20001}};
    // The moves vary from 100 to 999, so records mixed up between nearby levels would show: level
    // 899 gets 999 and level 900 gets 100. Together with LevelKey_ there are 20001 entries.
    for (int level = 1; level <= 20000; ++level)
        values["FewestMovesKey_" + std::to_string(level)] = 100 + level % 900;
    {
        engine::PreferenceStore store(dir.path());
        for (const auto& [key, value] : values)
            store.SetInt(key, value);
        store.Save();
        ASSERT_TRUE(store.Flush());
    }
    engine::PreferenceStore again(dir.path());
    EXPECT_FALSE(again.quarantined().has_value());
    EXPECT_EQ(again.values(), values);
}

// Values whose saved text is exactly `bytes` long: keys of one length, each record the same size, and a
// last key that takes up the difference.
std::map<std::string, std::int32_t> ValuesTakingBytes(std::size_t bytes) {
    // Adding n to 1000000 keeps the number at seven digits, so every key has 15 + 7 + 1000 = 1022
    // characters. The long filler means that few records are needed to reach the limit.
    const auto key = [](int n) {
        const std::string number = std::to_string(1000000 + n);
        return "FewestMovesKey_" + number + std::string(1000, 'x');
    };
    // Measuring the growth from one record to two gives the true cost of a record, including its
    // separator, without repeating the format's layout here.
    const std::size_t record = engine::FormatPreferences({{key(1), 7}, {key(2), 7}}).size() -
                               engine::FormatPreferences({{key(1), 7}}).size();
    std::map<std::string, std::int32_t> values;
    // Stops with more than two records' worth of space left, so the last key has room and the
    // subtraction below cannot go under zero.
    for (std::size_t n = 1; n * record + 2 * record < bytes; ++n)
        values[key(static_cast<int>(n))] = 7;
    values["LevelKey_"] = 1;
    // Formats once with the bare last key to find the gap. Each added y makes the text one byte
    // longer, so a gap of 2500 bytes calls for 2500 of them.
    const std::size_t shortBy = bytes - engine::FormatPreferences(values).size();
    // The bare key has to go before the padded one is added, or both would be saved and the text
    // would be too long.
    values.erase("LevelKey_");
    values["LevelKey_" + std::string(shortBy, 'y')] = 1;
    return values;
}

TEST_F(PreferenceStoreTest, TheStoreNeverSavesAFileTooBigToReadBack) {
    struct Case {
        std::size_t bytes;
        bool saved;
    };
    // The limit itself is allowed: one byte under and exactly at the limit are saved, one byte
    // over is refused.
    const Case cases[] = {
        {engine::kMaxPreferenceFileBytes - 1, true},
        {engine::kMaxPreferenceFileBytes, true},
        {engine::kMaxPreferenceFileBytes + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
        const TempDir& dir = NewFolder();
        MakeRuntime(dir.path());
        engine::PreferenceStore& store = rt->prefs();
        store.SetInt("MoneySaveKey_", 5);
        store.Save();
        ASSERT_TRUE(store.Flush());
        // Taken after a good save, to prove later that a refused save leaves these very bytes
        // alone.
        const std::string before = ReadFile(dir.path() / "prefs.json");

        const auto values = ValuesTakingBytes(c.bytes);
        // Guards the helper: if its size were off by one, the cases around the limit would test
        // the wrong thing.
        ASSERT_EQ(engine::FormatPreferences(values).size(), c.bytes);
        // Clears MoneySaveKey_, whose record would otherwise add to the exact size worked out
        // above.
        store.DeleteAll();
        for (const auto& [key, value] : values)
            store.SetInt(key, value);
        store.Save();
        EXPECT_EQ(store.Flush(), c.saved);
        EXPECT_EQ(logs->Contains(engine::LogLevel::Error,
                                 "more than the " + std::to_string(engine::kMaxPreferenceFileBytes) +
                                     " bytes a preference file may hold"),
                  !c.saved);
        engine::PreferenceStore again(dir.path());
        EXPECT_FALSE(again.quarantined().has_value());
        if (c.saved) {
            EXPECT_EQ(again.values(), values) << "read back whole";
        } else {
            EXPECT_EQ(ReadFile(dir.path() / "prefs.json"), before) << "the previous file is kept";
            EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
        }
    }
}

// A plain unlink does not remove a folder, so the save fails at its first step. The folder is made
// after a good save, so there is an older file holding level 3 that has to survive.
TEST_F(PreferenceStoreTest, AFolderInTheWayOfTheTempFileFailsTheSave) {
    TempDir dir;
    engine::PreferenceStore store(dir.path());
    store.SetInt("LevelKey_", 3);
    store.Save();
    ASSERT_TRUE(store.Flush());
    fs::create_directory(dir.path() / "prefs.json.tmp");
    store.SetInt("LevelKey_", 9);
    store.Save();
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "cannot be removed"));
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelKey_"), 3);
}

}  // namespace
