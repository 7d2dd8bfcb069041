// The interface's colours for the high contrast switch: the level's builder hands over each picture and
// label whose colour reads too faintly for some players (the orange of the buttons, under their cream
// captions and icons; orange text on the cream cards) with the deeper colour it takes while the switch
// is on. The theme puts one set or the other on them whenever the switch differs from what it last put,
// so a flip in the settings panel shows at once, and players who never set it see the usual colours.
#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Graphic;
}

namespace game {

class ContrastTheme : public engine::Component {
public:
    /// `graphic` keeps its present colour without the switch and takes `strong` with it.
    void Add(engine::Graphic* graphic, engine::Color strong);
    /// Puts the colours for the switch as it is now on every element handed over.
    void Apply();
    /// Whether the strong colours are on the elements.
    bool strong() const { return applied_ == 1; }

protected:
    void LateUpdate() override;

private:
    struct Entry {
        engine::Graphic* graphic;
        engine::Color normal, strong;
    };
    std::vector<Entry> entries_;
    /// The state last put on the elements: -1 before the first, then 0 or 1.
    int applied_ = -1;
};

}  // namespace game
