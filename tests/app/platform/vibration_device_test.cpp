// On the desktop, vibration without a controller is dropped quietly (there is no page to vibrate);
// the presets feel stronger as they get heavier.
#include <gtest/gtest.h>

#include "app/platform/vibration_device.hpp"

namespace {

using engine::HapticPreset;

TEST(VibrationDevice, OnTheDesktopWithoutAControllerRequestsAreDroppedQuietly) {
    app::VibrationDevice device;
    device.OpenAttached();  // SDL's game controller subsystem is not even started here
    device.Play({HapticPreset::Selection, 0.0f});
    device.Play({HapticPreset::Success, 1.0f});
    EXPECT_EQ(device.controllerCount(), 0);
    EXPECT_EQ(device.played(), 0);
    EXPECT_EQ(device.dropped(), 2);
}

TEST(VibrationDevice, HeavierPresetsRumbleHarderOrLonger) {
    auto energy = [](HapticPreset p) {
        const app::Rumble r = app::RumbleFor(p);
        return double(r.low + r.high) * r.milliseconds;
    };
    EXPECT_LT(energy(HapticPreset::Selection), energy(HapticPreset::LightImpact));
    EXPECT_LT(energy(HapticPreset::LightImpact), energy(HapticPreset::MediumImpact));
    EXPECT_LT(energy(HapticPreset::MediumImpact), energy(HapticPreset::HeavyImpact));
    EXPECT_LT(energy(HapticPreset::MediumImpact), energy(HapticPreset::Success));
    for (HapticPreset p : {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning,
                           HapticPreset::Failure, HapticPreset::SoftImpact, HapticPreset::RigidImpact})
        EXPECT_GT(app::RumbleFor(p).milliseconds, 0u);
}

}  // namespace
