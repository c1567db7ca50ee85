#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Noise.h"

namespace tt {
namespace {

// The noise repeats without a seam: the step across the wrap is no larger than the steps
// inside; it spans most of its range and does not repeat within itself.
TEST(Noise, TilesWithoutASeam) {
    constexpr int N = 64;
    const auto n = TilingNoise(N, 3);
    ASSERT_EQ(n.size(), static_cast<std::size_t>(N * N));
    auto at = [&](int x, int y) { return static_cast<int>(n[((y + N) % N) * N + (x + N) % N]); };
    int inside = 0, across = 0;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x + 1 < N; ++x)
            inside = std::max(inside, std::abs(at(x + 1, y) - at(x, y)));
        across = std::max(across, std::abs(at(0, y) - at(N - 1, y)));
        across = std::max(across, std::abs(at(y, 0) - at(y, N - 1)));
    }
    EXPECT_LE(across, inside);
    const auto [lo, hi] = std::minmax_element(n.begin(), n.end());
    EXPECT_GT(*hi - *lo, 100);
    EXPECT_NE(at(0, 0), at(N / 2, 0));
    EXPECT_NE(TilingNoise(N, 4), n);
}

}  // namespace
}  // namespace tt
