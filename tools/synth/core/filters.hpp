// Filters: RBJ-cookbook biquads (low, high, band pass, peaking), a one-pole smoother and a DC blocker.
// Biquads can be retuned every sample, which the sweeping whooshes and the mallet clicks rely on.
#pragma once

namespace synth {

class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    /// Band pass with 0 dB gain at the centre.
    static Biquad BandPass(double hz, double q);
    static Biquad Peaking(double hz, double q, double gainDb);

    void SetLowPass(double hz, double q = 0.7071);
    void SetHighPass(double hz, double q = 0.7071);
    void SetBandPass(double hz, double q);
    void SetPeaking(double hz, double q, double gainDb);

    double Process(double x);

private:
    void SetCoefficients(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

/// One-pole low pass, for smoothing and gentle darkening.
class OnePole {
public:
    explicit OnePole(double hz);
    double Process(double x);

private:
    double coefficient_;
    double state_ = 0.0;
};

/// First-order high pass at a few hertz: removes DC offset without touching the audible range.
class DcBlocker {
public:
    double Process(double x);

private:
    double lastIn_ = 0.0;
    double lastOut_ = 0.0;
};

}  // namespace synth
