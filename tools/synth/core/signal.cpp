// Buffer mixing shared by the effects and the music renderer.
#include "synth/core/signal.hpp"

namespace synth {

void MixInto(Samples& target, const Samples& source, std::ptrdiff_t offset, double gain) {
    const auto size = static_cast<std::ptrdiff_t>(target.size());
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(source.size()); ++i) {
        const std::ptrdiff_t at = offset + i;
        if (at >= 0 && at < size) {
            target[static_cast<std::size_t>(at)] +=
                static_cast<float>(source[static_cast<std::size_t>(i)] * gain);
        }
    }
}

}  // namespace synth
