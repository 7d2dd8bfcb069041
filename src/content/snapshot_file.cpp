// Writing and removing the level snapshot through the writer's hand-over.
#include "content/snapshot_file.hpp"

#include <system_error>

#include "engine/atomic_file_writer.hpp"

namespace content {

SnapshotFile::SnapshotFile(std::filesystem::path file, std::function<void()> afterWrite,
                           engine::SnapshotWriter::Mode mode)
    : file_(std::move(file)),
      afterWrite_(std::move(afterWrite)),
      writer_([this](const std::string& text) { Carry(text); }, mode) {}

void SnapshotFile::Save(const LevelSnapshot& snapshot) {
    latest_ = SnapshotToJson(snapshot);  // never empty: a snapshot is a JSON object
    writer_.Hand(*latest_);
}

void SnapshotFile::Discard() {
    latest_ = std::string();
    writer_.Hand(std::string());
}

void SnapshotFile::Wait() {
    writer_.Wait();
}

std::string SnapshotFile::TakeError() {
    std::lock_guard lock(errorMutex_);
    std::string error;
    error.swap(error_);
    return error;
}

void SnapshotFile::Carry(const std::string& text) {
    std::string error;
    if (text.empty()) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        if (ec)
            error = file_.string() + ": not removed: " + ec.message();
    } else {
        error = engine::WriteFileAtomically(file_, text);
    }
    if (!error.empty()) {
        std::lock_guard lock(errorMutex_);
        error_ = error;  // the newest failure is the one that matters
    }
    if (afterWrite_)
        afterWrite_();
}

}  // namespace content
