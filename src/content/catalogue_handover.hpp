// Hands the sound and music catalogues read ahead (sound_catalogue_load.hpp) to the live sound and
// music systems, each on the first frame it is there, logs their faults, and leaves once both are. It
// sits on the sound system's object, which lives for the whole run.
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

private:
    bool soundsTaken_ = false;
    bool musicTaken_ = false;
};

}  // namespace content
