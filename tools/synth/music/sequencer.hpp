// The music sequencer: tracks of notes in beats, each played by an instrument voice, mixed to stereo
// with panning, a reverb send and an echo send. RenderLoop makes a seamless loop: the loop is a whole
// number of bars, every note's tail that runs past the end is wrapped round onto the start, and the
// reverb and echo are run over the loop twice so the second pass (the one kept) already carries the
// tail of the loop's own end. The result is exactly periodic: its last sample runs into its first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth/core/reverb.hpp"
#include "synth/core/rng.hpp"
#include "synth/core/signal.hpp"

namespace synth {

struct Note {
    double beat;   ///< Start, in beats from the start of the loop.
    double beats;  ///< Held length in beats.
    double midi;   ///< MIDI note number (ignored by drum voices).
    double velocity;
};

/// Renders one note: frequency, held seconds, velocity, random source.
using Voice = std::function<Samples(double hz, double gateSeconds, double velocity, Rng& rng)>;

struct Track {
    std::string name;
    Voice voice;
    double gain = 1.0;
    double pan = 0.0;  ///< -1 left .. 1 right.
    double reverbSend = 0.2;
    double echoSend = 0.0;
    double timingJitter = 0.004;  ///< Seconds of random early/late, for a played feel.
    double velocityJitter = 0.06;
    std::vector<Note> notes;
};

struct Song {
    double bpm = 100.0;
    int beatsPerBar = 4;
    int bars = 32;
    ReverbSettings reverb;
    double reverbReturn = 1.0;
    double echoBeats = 0.75;
    double echoFeedback = 0.35;
    double echoReturn = 0.5;
    std::vector<Track> tracks;

    /// Samples per beat; throws std::invalid_argument when the tempo gives no whole number.
    std::size_t SamplesPerBeat() const;
    std::size_t LoopSamples() const {
        return SamplesPerBeat() * static_cast<std::size_t>(beatsPerBar * bars);
    }
};

inline constexpr double kMusicPeakDb = -1.5;

/// Renders the song as a seamless stereo loop peaking at kMusicPeakDb.
StereoSamples RenderLoop(const Song& song, const Rng& rng);

}  // namespace synth
