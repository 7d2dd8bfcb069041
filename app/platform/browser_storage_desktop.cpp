// On the desktop the preference store's own durable write is all there is to do.
#include "app/platform/browser_storage.hpp"

namespace app {

void MirrorDataToBrowserStorage() {}

}  // namespace app
