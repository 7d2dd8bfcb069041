// Hands the sound and music catalogues read ahead (sound_catalogue_load.hpp) to the live sound and
// music systems on the first frame they are there, logs their faults, and then leaves. It sits on the
// sound system's object, which lives for the whole run.
#pragma once

#include <memory>

#include "engine/component.hpp"

namespace content {

class SoundCatalogueLoad;

class CatalogueHandover : public engine::Component {
public:
    /// The readings to hand over; nothing happens without one.
    std::shared_ptr<SoundCatalogueLoad> readings;

protected:
    void Update() override;
};

}  // namespace content
