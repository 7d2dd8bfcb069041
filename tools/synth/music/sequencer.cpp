// Loop rendering: wrapped note mixing, two-pass effects, and a sample-wise master stage.
#include "synth/music/sequencer.hpp"

#include <cmath>
#include <stdexcept>

#include "synth/core/mastering.hpp"

namespace synth {
namespace {

// Turns a Song into one periodic stereo buffer. RenderLoop has MixTrack render every note and add
// it to the shared buses, wrapping round at the end of the loop. AddEffectReturns then runs the
// two sends through echo and reverb and adds the result to a copy of the dry mix. Levelling comes
// last, because it has to see the sum of dry and wet sound. All buffers have the same loop length,
// so one index means the same moment in each.
struct Buses {
    StereoSamples dry;
    Samples reverbSend;
    Samples echoSend;
};

std::size_t Wrap(std::ptrdiff_t at, std::size_t size) {
    const auto n = static_cast<std::ptrdiff_t>(size);
    // The remainder keeps the sign of its left operand, so one step is not enough. With a size of
    // 100, position -3 gives -3, then 97, and 97 stays; position 205 gives 5, then 105, then 5.
    // The size must not be zero.
    return static_cast<std::size_t>(((at % n) + n) % n);
}

// The random source is taken by value, so what one track draws does not disturb another track.
void MixTrack(const Song& song, const Track& track, Rng rng, Buses& buses) {
    const std::size_t loop = buses.dry.size();
    const double samplesPerBeat = static_cast<double>(song.SamplesPerBeat());
    // Pan -1, 0 and 1 become 0, 45 and 90 degrees. Cosine and sine keep the summed power constant;
    // in the centre each side gets about 0.707 of the gain.
    const double angle = (track.pan + 1.0) * kPi / 4.0;
    const double left = std::cos(angle) * track.gain;
    const double right = std::sin(angle) * track.gain;
    for (const Note& note : track.notes) {
        const double jitter = rng.Range(-track.timingJitter, track.timingJitter) * kSampleRate;
        const double velocity = std::clamp(
            note.velocity * (1.0 + rng.Range(-track.velocityJitter, track.velocityJitter)), 0.0, 1.0);
        // Early jitter on a note at beat 0 makes this negative, so it stays signed until Wrap.
        const auto start = static_cast<std::ptrdiff_t>(std::lround(note.beat * samplesPerBeat + jitter));
        const Samples sound =
            track.voice(MidiToHz(note.midi), note.beats * samplesPerBeat / kSampleRate, velocity, rng);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const std::size_t at = Wrap(start + static_cast<std::ptrdiff_t>(i), loop);
            const double s = sound[i];
            buses.dry.left[at] += static_cast<float>(s * left);
            buses.dry.right[at] += static_cast<float>(s * right);
            buses.reverbSend[at] += static_cast<float>(s * track.gain * track.reverbSend);
            buses.echoSend[at] += static_cast<float>(s * track.gain * track.echoSend);
        }
    }
}

// Runs the send buses through the effects twice and keeps the second pass, whose state at the
// loop start is the state the loop's own end leaves behind.
void AddEffectReturns(const Song& song, const Buses& buses, StereoSamples& mix) {
    const std::size_t loop = mix.size();
    const double beatSeconds = 60.0 / song.bpm;
    Reverb reverb(song.reverb);
    Delay echoLeft(song.echoBeats * beatSeconds, song.echoFeedback, 3500.0);
    Delay echoRight(song.echoBeats * beatSeconds * 2.0, song.echoFeedback * 0.8, 3000.0);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < loop; ++i) {
            const double echoL = echoLeft.Process(buses.echoSend[i]);
            const double echoR = echoRight.Process(buses.echoSend[i]);
            double wetL = 0.0;
            double wetR = 0.0;
            reverb.Process(buses.reverbSend[i] + 0.3 * (echoL + echoR), wetL, wetR);
            if (pass == 1) {
                mix.left[i] += static_cast<float>(song.reverbReturn * wetL + song.echoReturn * echoL);
                mix.right[i] += static_cast<float>(song.reverbReturn * wetR + song.echoReturn * echoR);
            }
        }
    }
}

// Takes out the constant offset, which would otherwise use up headroom on one side when the peak
// is measured.
void Master(Samples& channel) {
    const auto mean = static_cast<float>(Mean(channel));
    for (float& s : channel) {
        s -= mean;
    }
}

}  // namespace

std::size_t Song::SamplesPerBeat() const {
    const double exact = kSampleRate * 60.0 / bpm;
    const double whole = std::round(exact);
    // A tempo of zero makes the division infinite, and the first test then throws. At 48000 Hz,
    // for instance, 100 BPM gives 28800 samples and passes, while 101 BPM gives about 28514.85 and
    // throws.
    if (bpm <= 0.0 || std::fabs(exact - whole) > 1e-9) {
        throw std::invalid_argument("tempo " + std::to_string(bpm) +
                                    " BPM does not give a whole number of samples per beat");
    }
    return static_cast<std::size_t>(whole);
}

StereoSamples RenderLoop(const Song& song, const Rng& rng) {
    const std::size_t loop = song.LoopSamples();
    Buses buses;
    buses.dry.resize(loop);
    buses.reverbSend.assign(loop, 0.0f);
    buses.echoSend.assign(loop, 0.0f);
    for (const Track& track : song.tracks) {
        MixTrack(song, track, rng.Fork(track.name), buses);
    }
    StereoSamples mix = buses.dry;
    AddEffectReturns(song, buses, mix);

    // Only sample-wise steps from here on, so the loop stays exactly periodic. Both channels share
    // one gain so the stereo image is kept.
    Master(mix.left);
    Master(mix.right);
    const double peak = std::max(Peak(mix.left), Peak(mix.right));
    // A silent song has no peak to divide by and is left as it is.
    if (peak > 0.0) {
        const auto gain = static_cast<float>(1.0 / peak);
        for (std::size_t i = 0; i < loop; ++i) {
            mix.left[i] *= gain;
            mix.right[i] *= gain;
        }
    }
    // The mix was scaled to a peak of 1 first, so the limiter meets every song at the same level.
    // It may change the peak, hence the second measurement.
    SoftLimit(mix.left);
    SoftLimit(mix.right);
    const double limited = std::max(Peak(mix.left), Peak(mix.right));
    // -1.5 dBFS rather than -1: the Vorbis encoder overshoots peaks by a few tenths of a decibel.
    const auto trim = static_cast<float>(DbToGain(kMusicPeakDb) / std::max(limited, 1e-9));
    for (std::size_t i = 0; i < loop; ++i) {
        mix.left[i] *= trim;
        mix.right[i] *= trim;
    }
    return mix;
}

}  // namespace synth
