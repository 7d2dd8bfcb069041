// A fresh runtime per test with its log captured and preferences in memory (or in a temporary folder).
// A folder the runtime writes into comes from NewFolder(): the runtime ends after the test body, and its
// last save, still on the writer thread, would otherwise land in a folder already removed and make it
// again, left behind under the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() { MakeRuntime(); }

    /// Replaces the runtime, e.g. to simulate a restart of the game with the same data folder.
    void MakeRuntime(std::filesystem::path prefsDir = {}) {
        rt.reset();
        engine::RuntimeOptions options;
        options.prefsDirectory = std::move(prefsDir);
        options.consoleLog = false;
        // Attached from the start: reading the preferences may already warn.
        logs = std::make_shared<engine::CaptureLogSink>();
        options.logSinks.push_back(logs);
        rt = std::make_unique<engine::Runtime>(options);
    }

    /// A temporary folder kept until the fixture ends, after the runtime.
    const TempDir& NewFolder() { return *folders_.emplace_back(std::make_unique<TempDir>()); }

    /// Steps `frames` frames of 1/60 s.
    void Frames(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            rt->Step(dt);
    }

    /// An empty active scene to put objects in.
    engine::Scene& EmptyScene(const std::string& name = "Test") {
        rt->scenes().Register(name, name, [](engine::Scene&, std::string&) { return true; });
        rt->scenes().LoadSceneNow(name);
        return *rt->scenes().GetActiveScene();
    }

private:
    std::vector<std::unique_ptr<TempDir>> folders_;  // before rt, so removed after it has ended

protected:
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<engine::CaptureLogSink> logs;
};

}  // namespace testing_support
