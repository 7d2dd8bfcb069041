// Small UI queries shared by input code.
#pragma once

namespace game::helpers {

class GenericHelper {
public:
    /// True when the current pointer position lies over at least one UI element that takes pointer
    /// hits; false without a runtime.
    static bool IsPointerOverUIObject();
};

}  // namespace game::helpers
