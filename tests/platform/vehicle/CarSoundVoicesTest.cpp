// The engine's layers: at any rpm the two nearest recordings sound, cross-faded at equal
// power on a log scale of revs, each pitched to the engine's speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/CarSound.h"

namespace tt {
namespace {

TEST(CarSoundVoices, TheTwoNearestLayersShareTheEngineAtEqualPower) {
    const std::vector<CarSound::EngineLayer> layers = {
        {nullptr, 1000}, {nullptr, 2000}, {nullptr, 4000}};
    struct Case {
        float rpm;
        std::vector<float> weights;
    };
    const float half = std::sqrt(0.5f);
    for (const Case& c : {Case{600, {1, 0, 0}}, Case{1000, {1, 0, 0}},
                          Case{std::sqrt(2.0f) * 1000, {half, half, 0}}, Case{2000, {0, 1, 0}},
                          Case{std::sqrt(8.0f) * 1000, {0, half, half}}, Case{4000, {0, 0, 1}},
                          Case{7000, {0, 0, 1}}}) {
        const auto w = CarSound::LayerWeights(layers, c.rpm);
        ASSERT_EQ(w.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], c.weights[i], 1e-4) << c.rpm << " layer " << i;
    }
    EXPECT_TRUE(CarSound::LayerWeights({}, 3000).empty());
}

}  // namespace
}  // namespace tt
