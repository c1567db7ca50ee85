// The one generator: integer ranges exclude the top, float ranges include both ends.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

namespace tt {
namespace {

struct IntCase {
    int a, b;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << "[" << c.a << ", " << c.b << ")";
}

class RandomInt : public ::testing::TestWithParam<IntCase> {};

// The seed is fixed, so a run gives the same result every time. The widest case has ten values,
// and 5000 draws leave practically no chance of missing one.
TEST_P(RandomInt, CoversEveryValueBelowTheTopAndNeverTheTop) {
    const auto [a, b] = GetParam();
    Random r;
    r.Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // The assertions above keep each draw inside [a, b), so a set of b - a different values must
    // hold them all: for [-3, -1) that is -3 and -2.
    EXPECT_EQ(static_cast<int>(seen.size()), b - a);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomInt,
                         ::testing::Values(IntCase{0, 2}, IntCase{5, 6}, IntCase{-3, -1},
                                           IntCase{0, 10}, IntCase{-2, 3}));

TEST(Random, AnEmptyOrReversedIntRangeGivesItsStart) {
    Random r;
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 3), 7);
}

struct FloatCase {
    float a, b;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << "[" << c.a << ", " << c.b << "]";
}

class RandomFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(RandomFloat, EndStepsMapExactlyOntoBothEndsAndDrawsStayInside) {
    const auto [a, b] = GetParam();
    EXPECT_EQ(Random::MapStep(a, b, 0), a);
    EXPECT_EQ(Random::MapStep(a, b, Random::UNIT_STEPS), b);
    // The step just below the top may round up to b, but must not pass it.
    EXPECT_LE(Random::MapStep(a, b, Random::UNIT_STEPS - 1), b);
    Random r;
    r.Seed(11);
    double sum = 0.0;
    constexpr int N = 20000;
    for (int i = 0; i < N; ++i) {
        float v = r.Range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LE(v, b);
        sum += v;
    }
    // The mean of 20000 even draws strays by about 0.002 of the width, so a tolerance of 0.02
    // catches a lopsided generator without tripping on chance.
    EXPECT_NEAR(sum / N, 0.5 * (a + b), 0.02 * (b - a));
}

// (-5, 3.3) and (-0.3, 0.9) are pairs where a + (b - a) * 1 rounds past b.
INSTANTIATE_TEST_SUITE_P(Cases, RandomFloat,
                         ::testing::Values(FloatCase{0.0f, 1.0f}, FloatCase{-5.0f, 3.3f},
                                           FloatCase{-0.3f, 0.9f}, FloatCase{100.1f, 200.3f}));

TEST(Random, SeedGivesRepeatableSequences) {
    Random x, y, z;
    x.Seed(42);
    y.Seed(42);
    z.Seed(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        int xi = x.Range(0, 1000);
        float xf = x.Range(0.0f, 1.0f);
        ASSERT_EQ(xi, y.Range(0, 1000));
        ASSERT_EQ(xf, y.Range(0.0f, 1.0f));
        if (xi != z.Range(0, 1000)) ++differ;
        // The result is dropped: the draw keeps z in step with x, so the integers compared come
        // from the same place in both sequences.
        z.Range(0.0f, 1.0f);
    }
    // Unrelated sequences agree on about one integer in 1000, so nearly all 100 pairs should
    // differ.
    EXPECT_GT(differ, 90);
}

}  // namespace
}  // namespace tt
