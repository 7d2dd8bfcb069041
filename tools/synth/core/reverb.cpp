// Reverb and delay processing. Delay lengths are the well-known tunings for 44.1 kHz.
#include "synth/core/reverb.hpp"

#include <cmath>

#include "synth/core/signal.hpp"

namespace synth {
namespace {

// Builds echoes from circular buffers that are read before they are written, so a buffer's length
// is its delay in samples. Reverb sends a pre-delayed mono input through two channels, each
// summing parallel combs and then passing the sum through all-passes in series. Delay is a single
// feedback line. Both keep state between calls, so samples must arrive in order.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths = {556, 441, 341, 225};
// Extra samples on the right channel's buffers, so the first comb is 1116 long on the left and
// 1139 on the right, and the two outputs differ for the same input.
constexpr std::size_t kStereoSpread = 23;
constexpr double kInputGain = 0.015;
constexpr double kAllPassFeedback = 0.5;

}  // namespace

// A room size of 0.5 gives a feedback of 0.84, and 1 gives 0.98, still below one so the combs die
// away. The pre-delay keeps at least one slot, which the read and the modulo in Process need.
Reverb::Reverb(const ReverbSettings& settings)
    : feedback_(0.7 + 0.28 * settings.roomSize),
      damp_(0.4 * settings.damping),
      preDelay_(std::max<std::size_t>(1, SecondsToSamples(settings.preDelay)), 0.0) {
    for (std::size_t i = 0; i < kCombLengths.size(); ++i) {
        left_.combs[i].buffer.assign(kCombLengths[i], 0.0);
        right_.combs[i].buffer.assign(kCombLengths[i] + kStereoSpread, 0.0);
    }
    for (std::size_t i = 0; i < kAllPassLengths.size(); ++i) {
        left_.allPasses[i].buffer.assign(kAllPassLengths[i], 0.0);
        right_.allPasses[i].buffer.assign(kAllPassLengths[i] + kStereoSpread, 0.0);
    }
}

void Reverb::Process(double input, double& left, double& right) {
    const double delayed = preDelay_[preIndex_];
    preDelay_[preIndex_] = input;
    preIndex_ = (preIndex_ + 1) % preDelay_.size();
    left = ProcessChannel(left_, delayed * kInputGain);
    right = ProcessChannel(right_, delayed * kInputGain);
}

double Reverb::ProcessChannel(Channel& channel, double input) {
    double out = 0.0;
    for (Comb& comb : channel.combs) {
        const double y = comb.buffer[comb.index];
        // Smooths the recirculated signal, so high frequencies fade faster than low ones as
        // damping rises.
        comb.store = y * (1.0 - damp_) + comb.store * damp_;
        comb.buffer[comb.index] = input + comb.store * feedback_;
        comb.index = (comb.index + 1) % comb.buffer.size();
        out += y;
    }
    for (AllPass& pass : channel.allPasses) {
        const double buffered = pass.buffer[pass.index];
        // Stores the incoming value of out, so this must come before out is replaced below.
        pass.buffer[pass.index] = out + buffered * kAllPassFeedback;
        pass.index = (pass.index + 1) % pass.buffer.size();
        out = buffered - out;
    }
    return out;
}

Delay::Delay(double seconds, double feedback, double toneHz)
    : buffer_(std::max<std::size_t>(1, SecondsToSamples(seconds)), 0.0),
      feedback_(feedback),
      toneCoefficient_(1.0 - std::exp(-kTwoPi * toneHz / kSampleRate)) {}

double Delay::Process(double input) {
    const double echo = buffer_[index_];
    // Filters only what is fed back: the first echo returns unchanged, and each later one is
    // darker.
    toneState_ += toneCoefficient_ * (echo - toneState_);
    buffer_[index_] = input + toneState_ * feedback_;
    index_ = (index_ + 1) % buffer_.size();
    return echo;
}

}  // namespace synth
