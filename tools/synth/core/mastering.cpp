// Mastering steps and measurements.
#include "synth/core/mastering.hpp"

#include <algorithm>
#include <cmath>

#include "synth/core/envelope.hpp"
#include "synth/core/filters.hpp"

namespace synth {

// Measures and reshapes whole sample buffers in place, without changing their length. The
// measurements feed the processing: RemoveDc uses Mean, and NormalisePeak uses Peak. FinishEffect
// chains the closing steps, while SoftLimit and AddRoom are left for callers to apply.
double Peak(const Samples& samples) {
    double peak = 0.0;
    for (const float s : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return peak;
}

double Rms(const Samples& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Mean(const Samples& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float s : samples) {
        sum += s;
    }
    return sum / static_cast<double>(samples.size());
}

void RemoveDc(Samples& samples) {
    DcBlocker blocker;
    for (float& s : samples) {
        s = static_cast<float>(blocker.Process(s));
    }
    // The blocker starts from zero, so an initial offset passes through and decays slowly; this
    // subtracts the average that remains.
    const auto mean = static_cast<float>(Mean(samples));
    for (float& s : samples) {
        s -= mean;
    }
}

void FadeEnds(Samples& samples, double inSeconds, double outSeconds) {
    const std::size_t n = samples.size();
    // Capped at the buffer length so short sounds stay in bounds; where the two fades overlap,
    // both gains multiply.
    const std::size_t fadeIn = std::min(n, SecondsToSamples(inSeconds));
    const std::size_t fadeOut = std::min(n, SecondsToSamples(outSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<float>(SmoothStep(static_cast<double>(i), static_cast<double>(fadeIn)));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Counts back from the end, so i = 0 zeroes the very last sample.
        samples[n - 1 - i] *=
            static_cast<float>(SmoothStep(static_cast<double>(i), static_cast<double>(fadeOut)));
    }
}

void NormalisePeak(Samples& samples, double peakDb) {
    const double peak = Peak(samples);
    if (peak <= 0.0) {
        return;
    }
    const auto gain = static_cast<float>(DbToGain(peakDb) / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

void SoftLimit(Samples& samples) {
    constexpr double knee = 0.5;
    for (float& s : samples) {
        const double x = s;
        const double magnitude = std::fabs(x);
        if (magnitude > knee) {
            // The curve meets the straight part at the knee with the same slope and levels off
            // towards 1.0. An input of 1.0 gives over = 1 and comes out near 0.881.
            const double over = (magnitude - knee) / (1.0 - knee);
            s = static_cast<float>(std::copysign(knee + (1.0 - knee) * std::tanh(over), x));
        }
    }
}

void AddRoom(Samples& samples, const ReverbSettings& settings, double wet) {
    // A new reverb for each call, so no tail leaks in from another sound.
    Reverb room(settings);
    for (float& s : samples) {
        double left = 0.0;
        double right = 0.0;
        room.Process(s, left, right);
        s = static_cast<float>(s + wet * 0.5 * (left + right));
    }
}

// The order matters: subtracting the mean can shift the ends off zero, so the fades follow it, and
// the fades can lower the peak, so scaling comes last. Scaling keeps the zeros at the ends.
void FinishEffect(Samples& samples, double fadeInSeconds, double fadeOutSeconds) {
    RemoveDc(samples);
    FadeEnds(samples, fadeInSeconds, fadeOutSeconds);
    NormalisePeak(samples, -1.0);
}

}  // namespace synth
