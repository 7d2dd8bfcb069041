// Test support: temporary folders.
#include "support/runtime_fixture.hpp"

#include <random>

namespace testing_support {

// Names a folder from two random draws and creates it; the destructor removes it through an error
// code, so failed cleanup does not throw.
TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("catnap-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
