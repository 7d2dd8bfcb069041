// The haptics front: requests recorded with the game clock, one record per runtime.
#include "engine/haptics.hpp"

#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

using engine::HapticPreset;
using engine::HapticRequest;

namespace {

class HapticsTest : public testing_support::RuntimeTest {};

TEST_F(HapticsTest, NullDeviceRecordsEveryRequestWithTheGameClock) {
    auto& haptics = rt->Service<engine::Haptics>();
    // The pointer form of dynamic_cast gives null for any other device, which the assertion below
    // catches before the requests are read.
    auto* device = dynamic_cast<engine::NullHapticDevice*>(&haptics.device());
    ASSERT_NE(device, nullptr) << "a fresh runtime records";
    std::vector<HapticRequest> seen;
    haptics.played += [&](const HapticRequest& r) { seen.push_back(r); };

    // At half speed 6 frames advance the game clock by 0.05 s, and 12 frames by 0.1 s. A device
    // stamped with unscaled time would record twice those values.
    rt->time().SetTimeScale(0.5f);
    Frames(6);  // game clock 0.05 s
    haptics.Play(HapticPreset::Selection);
    haptics.Play(HapticPreset::Selection);  // spacing is not the device's business
    Frames(6);
    haptics.Play(HapticPreset::Success);

    ASSERT_EQ(device->requests().size(), 3u);
    EXPECT_EQ(device->requests()[0].preset, HapticPreset::Selection);
    EXPECT_NEAR(device->requests()[0].time, 0.05f, 1e-5);
    EXPECT_EQ(device->requests()[2].preset, HapticPreset::Success);
    EXPECT_NEAR(device->requests()[2].time, 0.1f, 1e-5);
    // The event and the device must have received the same requests in the same order, times
    // included.
    EXPECT_EQ(seen, device->requests());
}

TEST_F(HapticsTest, ReplacedDeviceGetsTheRequestsAndNullRestoresARecorder) {
    auto& haptics = rt->Service<engine::Haptics>();
    // The test keeps its own shared pointer, so it can still read this record after the device has
    // been replaced.
    auto mine = std::make_shared<engine::NullHapticDevice>();
    haptics.SetDevice(mine);
    haptics.Play(HapticPreset::MediumImpact);
    EXPECT_EQ(mine->requests().size(), 1u);
    // Null does not leave the service without a device: a fresh recorder takes over, which is why
    // the next request shows up there and not in mine.
    haptics.SetDevice(nullptr);
    haptics.Play(HapticPreset::LightImpact);
    EXPECT_EQ(mine->requests().size(), 1u);
    // The reference form throws if the device is of another type, so this line also checks the
    // type.
    EXPECT_EQ(dynamic_cast<engine::NullHapticDevice&>(haptics.device()).requests().size(), 1u);
    EXPECT_EQ(engine::HapticPresetName(HapticPreset::LightImpact), "LightImpact");
}

TEST_F(HapticsTest, EachRuntimeHasItsOwnRecord) {
    rt->Service<engine::Haptics>().Play(HapticPreset::Success);
    // This puts a new runtime in place of the old one, so the service has to be fetched again
    // through rt and not kept from before.
    MakeRuntime();
    auto& fresh = dynamic_cast<engine::NullHapticDevice&>(rt->Service<engine::Haptics>().device());
    EXPECT_TRUE(fresh.requests().empty());
}

}  // namespace
