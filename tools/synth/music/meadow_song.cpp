// The notes of "Meadow", written as four 8-bar sections over two chord progressions.
#include "synth/music/meadow_song.hpp"

#include <array>

#include "synth/instruments/bass.hpp"
#include "synth/instruments/drums.hpp"
#include "synth/instruments/electric_piano.hpp"
#include "synth/instruments/marimba.hpp"
#include "synth/instruments/soft_lead.hpp"

namespace synth {
namespace {

// Builds the piece as plain note data; nothing is rendered here. MeadowSong walks kForm section by
// section and bar by bar, and the Add helpers append notes to the tracks in Tracks, with each
// start given as a beat counted from the start of the loop. Harmony and drums are written per bar,
// the tune once per section. Sections point to bar tables and bars point to chords, so these
// tables have to outlive every use, which they do as namespace-scope constants.
constexpr int kBeatsPerBar = 4;
constexpr int kSectionBars = 8;

// Values are MIDI note numbers. The voicing runs from low to high, and AddChord relies on that
// order for its upward roll.
struct Chord {
    double bass;                    ///< Root in the bass register.
    double fifth;                   ///< Fifth above the bass root.
    std::array<double, 4> voicing;  ///< Piano voicing, kept close for smooth voice leading.
};

// In each chord the fifth is seven semitones above the bass, and the voicings stay between 52 and
// 64, so the hand hardly moves from chord to chord.
const Chord kFmaj7{41, 48, {53, 57, 60, 64}};
const Chord kDm7{38, 45, {53, 57, 60, 62}};
const Chord kBbmaj7{34, 41, {53, 57, 58, 62}};
const Chord kC7sus4{36, 43, {53, 55, 58, 60}};
const Chord kC7{36, 43, {52, 55, 58, 60}};
const Chord kC{36, 43, {52, 55, 60, 64}};
const Chord kAm7{45, 52, {52, 55, 57, 60}};
const Chord kGm7{43, 50, {53, 55, 58, 62}};

/// One bar: a single chord, or two chords of half a bar each.
struct Bar {
    const Chord* first;
    // Null means the first chord lasts the whole bar; AddHarmony picks its pattern by this.
    const Chord* second = nullptr;
};

// Shared by the intro, melody and outro, so a change here is heard in all three and has to fit
// both endings of the verse tune.
const std::array<Bar, kSectionBars> kVerse = {{
    {&kFmaj7},
    {&kDm7},
    {&kBbmaj7},
    {&kC7sus4, &kC7},
    {&kFmaj7},
    {&kAm7},
    {&kBbmaj7},
    {&kGm7, &kC7},
}};
// The closing kC7 leads back to the kFmaj7 that opens the verse table.
const std::array<Bar, kSectionBars> kBridge = {{
    {&kBbmaj7},
    {&kC},
    {&kAm7},
    {&kDm7},
    {&kGm7},
    {&kC7sus4},
    {&kBbmaj7},
    {&kC7sus4, &kC7},
}};

enum class Part { Intro, Melody, Bridge, Outro };

struct Section {
    Part part;
    const std::array<Bar, kSectionBars>* bars;
};

// The number of entries sets the length of the song: 4 sections of 8 bars give 32 bars, or 128
// beats.
const std::array<Section, 4> kForm = {{
    {Part::Intro, &kVerse},
    {Part::Melody, &kVerse},
    {Part::Bridge, &kBridge},
    {Part::Outro, &kVerse},
}};

// The bar counts from the start of the section and the beat from the start of the bar, both from
// zero, so a tune can be reused in any section.
struct MelodyNote {
    int bar;
    double beat;
    double beats;
    double midi;
};

// Covers bars 0 to 6 only. Bar 7 comes from one of the two endings, and without one the lead would
// be silent there.
const std::vector<MelodyNote> kVerseTune = {
    {0, 0, 1.5, 72},   {0, 1.5, 0.5, 69}, {0, 2, 0.5, 72}, {0, 2.5, 0.5, 74}, {0, 3, 1, 76},
    {1, 0, 1.5, 74},   {1, 1.5, 0.5, 72}, {1, 2, 2, 69},   {2, 0, 1, 74},     {2, 1, 1, 77},
    {2, 2, 0.5, 76},   {2, 2.5, 0.5, 74}, {2, 3, 1, 72},   {3, 0, 1, 72},     {3, 1, 0.5, 70},
    {3, 1.5, 0.5, 69}, {3, 2, 2, 67},     {4, 0, 1.5, 72}, {4, 1.5, 0.5, 69}, {4, 2, 0.5, 72},
    {4, 2.5, 0.5, 77}, {4, 3, 1, 76},     {5, 0, 1.5, 76}, {5, 1.5, 0.5, 74}, {5, 2, 1, 72},
    {5, 3, 1, 69},     {6, 0, 1, 70},     {6, 1, 1, 74},   {6, 2, 1, 77},     {6, 3, 0.5, 76},
    {6, 3.5, 0.5, 74},
};
// The two endings of the verse tune: one leaning into the bridge, one settling for the loop's return.
const std::vector<MelodyNote> kVerseLeadOn = {
    {7, 0, 1.5, 74}, {7, 1.5, 0.5, 70}, {7, 2, 1, 72}, {7, 3, 1, 76}};
const std::vector<MelodyNote> kVerseSettle = {{7, 0, 1, 74}, {7, 1, 1, 70}, {7, 2, 2, 72}};

// Fills all eight bars itself, so the bridge needs no separate ending.
const std::vector<MelodyNote> kBridgeTune = {
    {0, 0, 1.5, 77},   {0, 1.5, 0.5, 79}, {0, 2, 1, 77},   {0, 3, 1, 74},     {1, 0, 2.5, 76},
    {1, 2.5, 0.5, 74}, {1, 3, 1, 72},     {2, 0, 1, 72},   {2, 1, 1, 76},     {2, 2, 1.5, 81},
    {2, 3.5, 0.5, 79}, {3, 0, 2, 77},     {3, 2, 0.5, 76}, {3, 2.5, 0.5, 74}, {3, 3, 1, 72},
    {4, 0, 1, 70},     {4, 1, 1, 74},     {4, 2, 1.5, 77}, {4, 3.5, 0.5, 79}, {5, 0, 2, 77},
    {5, 2, 1, 79},     {5, 3, 1, 76},     {6, 0, 1, 74},   {6, 1, 1, 77},     {6, 2, 1.5, 81},
    {6, 3.5, 0.5, 79}, {7, 0, 2, 77},     {7, 2, 1, 76},   {7, 3, 0.5, 74},   {7, 3.5, 0.5, 76},
};

// The timing and velocity jitter are not set here and keep the defaults of Track.
Track MakeTrack(std::string name, Voice voice, double gain, double pan, double reverbSend, double echoSend) {
    Track track;
    track.name = std::move(name);
    track.voice = std::move(voice);
    track.gain = gain;
    track.pan = pan;
    track.reverbSend = reverbSend;
    track.echoSend = echoSend;
    return track;
}

// Drum voices ignore pitch and length.
Voice Drum(Samples (*render)(double, Rng&)) {
    // The function pointer is captured by value, so the voice stays valid after Drum has returned.
    return [render](double, double, double velocity, Rng& rng) { return render(velocity, rng); };
}

// The names are more than labels: RenderLoop forks each track's random source from its name.
struct Tracks {
    Track piano = MakeTrack("piano", RenderElectricPiano, 0.30, -0.1, 0.28, 0.0);
    Track bass = MakeTrack("bass", RenderBass, 0.55, 0.0, 0.03, 0.0);
    Track marimba = MakeTrack(
        "marimba",
        [](double hz, double, double velocity, Rng& rng) { return RenderMarimba(hz, velocity, rng); }, 0.26,
        0.35, 0.25, 0.18);
    Track lead = MakeTrack("lead", RenderSoftLead, 0.34, -0.15, 0.3, 0.22);
    Track kick = MakeTrack("kick", Drum(RenderKick), 0.55, 0.0, 0.02, 0.0);
    Track snap = MakeTrack("snap", Drum(RenderSnap), 0.20, 0.12, 0.22, 0.0);
    Track shaker = MakeTrack("shaker", Drum(RenderShaker), 0.12, 0.4, 0.1, 0.0);
    Track hat = MakeTrack(
        "hat", [](double, double, double velocity, Rng& rng) { return RenderHat(velocity, 0.05, rng); }, 0.07,
        -0.35, 0.08, 0.0);
};

void AddChord(Track& piano, const Chord& chord, double beat, double beats, double velocity) {
    // A slight roll from the bottom note up, as a player's hand would.
    for (std::size_t i = 0; i < chord.voicing.size(); ++i) {
        // Each voice enters 0.015 beats after the one below, 9 ms at 100 BPM, so the four notes
        // spread over 27 ms before jitter. The held length is the same for all, so the releases
        // are staggered too.
        piano.notes.push_back({beat + 0.015 * static_cast<double>(i), beats, chord.voicing[i], velocity});
    }
}

// Writes piano, bass and marimba for the bar that starts at loop beat at. A single-chord bar has a
// sparse form for the intro and a busier one elsewhere; a split bar has one form whose piano
// velocities alone depend on the part. The lastBar flag only matters for split bars.
void AddHarmony(Tracks& t, Part part, const Bar& bar, double at, bool lastBar) {
    const bool intro = part == Part::Intro;
    if (bar.second == nullptr) {
        const Chord& c = *bar.first;
        if (intro) {
            AddChord(t.piano, c, at, 3.7, 0.5);
            t.bass.notes.push_back({at, 2.8, c.bass, 0.75});
            t.bass.notes.push_back({at + 3, 0.9, c.fifth, 0.55});
        } else {
            AddChord(t.piano, c, at, 2.3, 0.55);
            // The first strike is let go at 2.3, so this one on the off-beat at 2.5 is a fresh
            // attack.
            AddChord(t.piano, c, at + 2.5, 1.3, 0.4);
            t.bass.notes.push_back({at, 1.4, c.bass, 0.8});
            t.bass.notes.push_back({at + 1.5, 0.4, c.bass, 0.5});
            t.bass.notes.push_back({at + 2, 0.9, c.fifth, 0.7});
            // Twelve semitones up is the bass note an octave higher.
            t.bass.notes.push_back({at + 3, 0.4, c.bass + 12, 0.5});
            t.bass.notes.push_back({at + 3.5, 0.4, c.fifth, 0.55});
        }
    } else {
        const Chord& a = *bar.first;
        const Chord& b = *bar.second;
        AddChord(t.piano, a, at, 1.8, intro ? 0.48 : 0.52);
        // In the last bar of the song the chord is held until beat 3.9 instead of 3.7, which
        // narrows the gap before the loop comes round.
        AddChord(t.piano, b, at + 2, lastBar ? 1.9 : 1.7, intro ? 0.45 : 0.5);
        t.bass.notes.push_back({at, 1.4, a.bass, 0.78});
        t.bass.notes.push_back({at + 1.5, 0.4, a.bass, 0.5});
        t.bass.notes.push_back({at + 2, 0.9, b.bass, 0.72});
        t.bass.notes.push_back({at + 3, 0.4, b.fifth, 0.5});
        t.bass.notes.push_back({at + 3.5, 0.4, b.bass + 12, 0.5});
    }

    // Marimba: rolling eighths in the intro and bridge, light off-beats under the tune.
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Eighths 4 to 7 start at beat 2 or later, so in a split bar they follow the second chord,
        // in step with the piano and bass.
        const Chord& c = (bar.second != nullptr && eighth >= 4) ? *bar.second : *bar.first;
        const double beat = at + 0.5 * eighth;
        if (part == Part::Melody || part == Part::Outro) {
            if (eighth % 2 == 1) {
                // Only eighths 1, 3, 5 and 7 get here, and halving them gives indices 0 to 3.
                // Eighth 5 reads entry 2, which is 1, and so plays the second voicing note an
                // octave up.
                constexpr std::array<int, 4> pick = {2, 3, 1, 3};
                t.marimba.notes.push_back(
                    {beat, 0.5, c.voicing[static_cast<std::size_t>(pick[eighth / 2])] + 12, 0.32});
            }
        } else {
            constexpr std::array<int, 8> pick = {0, 2, 1, 3, 2, 1, 3, 2};
            // On-beat eighths are the louder ones. In the bridge, where the lead plays over them,
            // 0.45 and 0.33 come down to about 0.38 and 0.28.
            const double velocity = (eighth % 2 == 0 ? 0.45 : 0.33) * (part == Part::Bridge ? 0.85 : 1.0);
            t.marimba.notes.push_back(
                {beat, 0.5, c.voicing[static_cast<std::size_t>(pick[eighth])] + 12, velocity});
        }
    }
}

void AddDrums(Tracks& t, Part part, int barInSection, double at) {
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Odd eighths fall between the beats, so the shaker accents the off-beats, the reverse of
        // the marimba's rolling pattern.
        const double velocity = eighth % 2 == 1 ? 0.75 : 0.5;
        t.shaker.notes.push_back(
            {at + 0.5 * eighth, 0.25, 0, part == Part::Intro ? velocity * 0.8 : velocity});
    }
    const bool sectionEnd = barInSection == kSectionBars - 1;
    switch (part) {
        case Part::Intro:
            t.kick.notes.push_back({at, 1, 0, 0.55});
            // True for bars 3 and 7, so a single snap closes each four-bar phrase.
            if (barInSection % 4 == 3) {
                t.snap.notes.push_back({at + 3, 1, 0, 0.4});
            }
            break;
        case Part::Melody:
        case Part::Outro:
            t.kick.notes.push_back({at, 1, 0, 0.75});
            // The outro's last bar loses its second kick, which thins the beat before the loop
            // returns.
            if (!(part == Part::Outro && sectionEnd)) {
                t.kick.notes.push_back({at + 2.5, 1, 0, 0.5});
            }
            t.snap.notes.push_back({at + 1, 1, 0, 0.55});
            t.snap.notes.push_back({at + 3, 1, 0, 0.55});
            // Two quick snaps in the last half beat lead into the next section, or from the outro
            // into the start of the loop.
            if (sectionEnd) {
                t.snap.notes.push_back({at + 3.5, 1, 0, 0.3});
                t.snap.notes.push_back({at + 3.75, 1, 0, 0.38});
            }
            break;
        case Part::Bridge:
            t.kick.notes.push_back({at, 1, 0, 0.7});
            t.kick.notes.push_back({at + 2, 1, 0, 0.55});
            t.snap.notes.push_back({at + 1, 1, 0, 0.5});
            t.snap.notes.push_back({at + 3, 1, 0, 0.5});
            // The bridge is the only part with a hat; elsewhere that track gets no notes.
            t.hat.notes.push_back({at + 1.5, 1, 0, 0.6});
            t.hat.notes.push_back({at + 3.5, 1, 0, 0.6});
            break;
    }
}

void AddTune(Track& lead, const std::vector<MelodyNote>& tune, double sectionStart, double velocity) {
    for (const MelodyNote& n : tune) {
        // Down-beats a little louder, so the phrase breathes.
        const double accent = n.beat == 0.0 ? 1.0 : (n.beat == 2.0 ? 0.92 : 0.82);
        // With a section start of 64, a note in bar 2 on beat 1 lands on 64 + 8 + 1 = 73. Holding
        // 0.92 of the written length lets a one-beat note go 0.08 beats early, so neighbouring
        // notes are set apart.
        lead.notes.push_back(
            {sectionStart + n.bar * kBeatsPerBar + n.beat, n.beats * 0.92, n.midi, velocity * accent});
    }
}

}  // namespace

Song MeadowSong() {
    Song song;
    // One beat lasts 0.6 s. Another tempo has to give a whole number of samples per beat, or
    // SamplesPerBeat throws.
    song.bpm = 100.0;
    song.beatsPerBar = kBeatsPerBar;
    song.bars = static_cast<int>(kForm.size()) * kSectionBars;
    song.reverb = ReverbSettings{0.72, 0.5, 0.02};
    song.reverbReturn = 2.2;
    // Three quarters of a beat is 0.45 s here; AddEffectReturns doubles it to 0.9 s for the right
    // side.
    song.echoBeats = 0.75;
    song.echoFeedback = 0.32;
    song.echoReturn = 0.35;

    Tracks t;
    for (std::size_t s = 0; s < kForm.size(); ++s) {
        const Section& section = kForm[s];
        // Section 2, the bridge, starts at 2 * 8 * 4 = beat 64.
        const double sectionStart = static_cast<double>(s * kSectionBars * kBeatsPerBar);
        for (int b = 0; b < kSectionBars; ++b) {
            const double at = sectionStart + b * kBeatsPerBar;
            const bool lastBar = s + 1 == kForm.size() && b == kSectionBars - 1;
            AddHarmony(t, section.part, (*section.bars)[static_cast<std::size_t>(b)], at, lastBar);
            AddDrums(t, section.part, b, at);
        }
        switch (section.part) {
            case Part::Intro:
                break;
            case Part::Melody:
                // The tune and its ending are separate calls with the same section start, since
                // the bar numbers in the ending already point to bar 7.
                AddTune(t.lead, kVerseTune, sectionStart, 0.75);
                AddTune(t.lead, kVerseLeadOn, sectionStart, 0.75);
                break;
            case Part::Bridge:
                AddTune(t.lead, kBridgeTune, sectionStart, 0.8);
                break;
            case Part::Outro:
                AddTune(t.lead, kVerseTune, sectionStart, 0.7);
                AddTune(t.lead, kVerseSettle, sectionStart, 0.6);
                break;
        }
    }
    // The tracks are copied once all notes are in. A track added to Tracks is heard only if it is
    // listed here as well.
    song.tracks = {t.piano, t.bass, t.marimba, t.lead, t.kick, t.snap, t.shaker, t.hat};
    return song;
}

}  // namespace synth
