// Win jingle.
#include "synth/effects/win_jingle.hpp"

#include <array>

#include "synth/core/mastering.hpp"
#include "synth/instruments/bass.hpp"
#include "synth/instruments/bell.hpp"
#include "synth/instruments/electric_piano.hpp"
#include "synth/instruments/marimba.hpp"

namespace synth {

// Assembles the jingle from finished instrument notes, placing each in one 2.3 s buffer by its
// start time. The run, the held chord with bass and bell, and the trailing bells are mixed in
// turn, then the sum goes through AddRoom and FinishEffect. Every note shares one Rng, so
// reordering the calls changes their random details.
Samples RenderWin(Rng& rng) {
    Samples out(SecondsToSamples(2.3), 0.0f);
    const auto at = [](double seconds) { return static_cast<std::ptrdiff_t>(SecondsToSamples(seconds)); };

    // Da-da-da-da: F, A, C, F climbing.
    constexpr std::array<double, 4> run = {77, 81, 84, 89};
    for (std::size_t i = 0; i < run.size(); ++i) {
        const double when = 0.1 * static_cast<double>(i);
        const double velocity = 0.7 + 0.08 * static_cast<double>(i);
        MixInto(out, RenderMarimba(MidiToHz(run[i]), velocity, rng), at(when), 0.5);
        MixInto(out, RenderBell(MidiToHz(run[i]), velocity, 0.12, rng), at(when), 0.25);
    }

    // Daaa: the held chord, with the bass underneath and a chime on top.
    const double land = 0.42;
    // Starts 12 ms apart give a slight strum, the last note entering at 0.468 s.
    constexpr std::array<double, 5> chord = {65, 69, 72, 77, 81};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        MixInto(out, RenderElectricPiano(MidiToHz(chord[i]), 1.0, 0.75, rng),
                at(land + 0.012 * static_cast<double>(i)), 0.22);
    }
    MixInto(out, RenderBass(MidiToHz(41), 0.9, 0.8, rng), at(land), 0.45);
    // This bell lasts 2.26 s from 0.42 s, so MixInto cuts its end at the buffer's limit.
    MixInto(out, RenderBell(MidiToHz(89), 0.9, 0.45, rng), at(land), 0.35);

    // Twinkles trailing off above.
    constexpr std::array<double, 5> twinkles = {96, 101, 98, 103, 100};
    for (std::size_t i = 0; i < twinkles.size(); ++i) {
        const double when = land + 0.14 + 0.13 * static_cast<double>(i) + rng.Range(0.0, 0.02);
        // Gain falls from 0.18 to about 0.09 over the five notes.
        MixInto(out, RenderBell(MidiToHz(twinkles[i]), 0.5, 0.08, rng), at(when),
                0.18 * (1.0 - 0.12 * static_cast<double>(i)));
    }
    AddRoom(out, ReverbSettings{0.55, 0.4, 0.012}, 0.3);
    FinishEffect(out, 0.001, 0.35);
    return out;
}

}  // namespace synth
