// A small stereo room: the classic arrangement of eight damped feedback combs and four all-passes per
// channel, with slightly different delay lengths left and right for width. It gives the effects and
// the music a little air; the output is the wet signal only, so callers choose the mix.
#pragma once

#include <array>
#include <vector>

namespace synth {

struct ReverbSettings {
    double roomSize = 0.6;    ///< 0..1, longer tail as it grows.
    double damping = 0.45;    ///< 0..1, darker tail as it grows.
    double preDelay = 0.012;  ///< Seconds before the tail starts.
};

class Reverb {
public:
    explicit Reverb(const ReverbSettings& settings = {});

    /// Feeds one input sample (mono send) and gives the wet stereo output.
    void Process(double input, double& left, double& right);

private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t index = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> buffer;
        std::size_t index = 0;
    };
    struct Channel {
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> allPasses;
    };

    double ProcessChannel(Channel& channel, double input);

    double feedback_;
    double damp_;
    std::vector<double> preDelay_;
    std::size_t preIndex_ = 0;
    Channel left_;
    Channel right_;
};

/// Feedback delay (echo) with a darkening filter in the loop.
class Delay {
public:
    Delay(double seconds, double feedback, double toneHz);
    /// Feeds one sample and gives the echoes only.
    double Process(double input);

private:
    std::vector<double> buffer_;
    std::size_t index_ = 0;
    double feedback_;
    double toneCoefficient_;
    double toneState_ = 0.0;
};

}  // namespace synth
