// Hands the mirroring to the page's script, which queues a second copy behind one still running.
#include <emscripten.h>

#include "app/platform/browser_storage.hpp"

namespace app {

void MirrorDataToBrowserStorage() {
    EM_ASM({
        if (Module.catnapMirrorData)
            Module.catnapMirrorData();
    });
}

}  // namespace app
