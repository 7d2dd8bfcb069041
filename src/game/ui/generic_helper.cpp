// Pointer-over-UI test through the engine's UI service.
#include "game/ui/generic_helper.hpp"

#include "engine/runtime.hpp"
#include "engine/ui/ui_system.hpp"

namespace game::helpers {

bool GenericHelper::IsPointerOverUIObject() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt)
        return false;
    return rt->Service<engine::UiSystem>().IsPointerOverUi(rt->input().pointerPosition());
}

}  // namespace game::helpers
