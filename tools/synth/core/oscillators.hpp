// Oscillators: a phase accumulator and band-limited waveforms. Phases are in cycles (0..1) so pitch
// sweeps are just a changing frequency per sample. Saw and square use PolyBLEP corrections to keep
// the aliasing that makes naive waveforms sound like test beeps out of the high end.
#pragma once

namespace synth {

/// Sine of a phase given in cycles.
double SineAt(double phase);
/// Triangle in [-1, 1] of a phase given in cycles.
double TriangleAt(double phase);

/// Phase accumulator; `Advance` moves by one sample at `hz` and returns the phase before the step.
class Phasor {
public:
    explicit Phasor(double startPhase = 0.0) : phase_(startPhase) {}
    double Advance(double hz);
    double Phase() const { return phase_; }

private:
    double phase_;
};

/// Band-limited sawtooth in [-1, 1].
class BlepSaw {
public:
    explicit BlepSaw(double startPhase = 0.0) : phasor_(startPhase) {}
    double Next(double hz);

private:
    Phasor phasor_;
};

/// Band-limited pulse wave in [-1, 1]; `width` is the high part of the cycle (0.5 = square).
class BlepPulse {
public:
    explicit BlepPulse(double startPhase = 0.0) : phasor_(startPhase) {}
    double Next(double hz, double width = 0.5);

private:
    Phasor phasor_;
};

}  // namespace synth
