// In the browser the page holds the Web Lock "catnap-game" before the program starts.
#include "app/platform/instance_lock.hpp"

namespace app {

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::filesystem::path&, std::string&) {
    return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
}

InstanceLock::~InstanceLock() = default;

}  // namespace app
