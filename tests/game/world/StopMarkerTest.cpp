// Stop markers: one model per lane centred on the road, the start gate turned round, and the
// fade by distance along z only.
#include <algorithm>
#include <vector>

#include "SceneryFixture.h"
#include "game/data/Constants.h"
#include "game/world/GameLevel.h"
#include "game/world/UnitStop.h"
#include "platform/render/Material.h"

namespace tt::testing {
namespace {

using L = Constants::Level;

class StopMarkers : public SceneryFixture {
  protected:
    GameLevel* level = nullptr;
    GameObject* car = nullptr;
    Template stop_a = MakeStopTemplate(UnitStop::Kind::KIND_A);
    Template stop_b = MakeStopTemplate(UnitStop::Kind::KIND_B);

    void SetUp() override {
        SceneryFixture::SetUp();
        GameObject& o = scene.CreateObject("game-level");
        o.SetActive(false);  // the controller is only found, never run, here
        level = &o.AddComponent<GameLevel>();
        car = &scene.CreateObject("car");
        // Markers measure their fade from the car they reach through the level, so this link must
        // be in place before they start.
        level->unit_auto = *car;
    }
    // As the level controller lays it: at a tile's origin, unrotated, then set up.
    UnitStop& Marker(int kind, int lanes, float z = 0) {
        GameObject& m = scene.Instantiate(kind == UnitStop::Kind::KIND_A ? stop_a : stop_b,
                                          Vec3(0, 0, z), IDENTITY_ROTATION);
        auto& unit = *m.GetComponent<UnitStop>();
        // The first argument is the lane centre with the smallest x: 2 lanes give -0.5 lane
        // widths, 3 give -1 and 4 give -1.5.
        unit.Setup(L::WIDTH_LANE * (1 - lanes) * 0.5f, lanes);
        return unit;
    }
};

TEST_F(StopMarkers, ShowOneUprightModelOnEachLaneCentre) {
    for (int kind : {UnitStop::Kind::KIND_A, UnitStop::Kind::KIND_B}) {
        for (int lanes : {2, 3, 4}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ", lanes " << lanes);
            UnitStop& unit = Marker(kind, lanes);
            // The widest road tested has four lanes and each lane takes one of the ready models;
            // the spare ones are switched off, not removed.
            ASSERT_GE(unit.models.size(), 4u);
            std::vector<float> xs;
            for (int i = 0; i < static_cast<int>(unit.models.size()); ++i) {
                GameObject& model = *unit.models[i];
                EXPECT_EQ(model.activeSelf(), i < lanes) << "model " << i;
                if (i >= lanes) continue;
                xs.push_back(model.transform().position().x);
                const Transform& gate = *model.transform().GetChild(0);
                EXPECT_NEAR(gate.up().y, 1.0f, 1e-5f) << "the gate stands upright";
                EXPECT_NEAR(gate.position().y, 0.0f, 1e-5f);
            }
            std::vector<float> centres;
            // Worked out from the edge of the road instead of Setup's offset: for 3 lanes the
            // centres are 1, 0 and -1 lane widths.
            for (int l = 0; l < lanes; ++l)
                centres.push_back(L::WIDTH_LANE * (lanes * 0.5f - l) - L::HALF_LANE);
            // KIND_A is turned by 180 degrees, which reverses its models along x, so only the
            // sorted sets can be compared.
            std::sort(xs.begin(), xs.end());
            std::sort(centres.begin(), centres.end());
            ASSERT_EQ(xs.size(), centres.size());
            for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], centres[i], 1e-4f);
            scene.Destroy(&unit.gameObject());
        }
    }
}

TEST_F(StopMarkers, StartGateIsTurnedRoundCheckpointIsNot) {
    // Marker() instantiates both without rotation, so the half turn must come from the marker
    // itself.
    UnitStop& a = Marker(UnitStop::Kind::KIND_A, 2);
    UnitStop& b = Marker(UnitStop::Kind::KIND_B, 2, 100);
    EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(a.transform().forward().z, -1.0f, 1e-5f);
    EXPECT_NEAR(b.transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR(b.transform().forward().z, 1.0f, 1e-5f);
    EXPECT_EQ(a.gameObject().tag, "Stop");
}

TEST_F(StopMarkers, FadeByDistanceAlongZOnlyAndUnclamped) {
    struct Case {
        Vec3 car;  // relative to the marker at z = 500
        float alpha;
    };
    // The values follow 0.9 - 0.005 * |dz|: 100 away gives 0.4, 180 gives 0 and 300 gives -0.6,
    // which stays negative; x and y offsets change nothing, as {12, 0, 0} shows.
    const Case cases[] = {
        {{0, 0, 0}, 0.9f},    {{12, 0, 0}, 0.9f},  {{-40, 3, 0}, 0.9f},    {{0, 0, 100}, 0.4f},
        {{6, 0, -100}, 0.4f}, {{0, 0, 180}, 0.0f}, {{-3, 0, -300}, -0.6f}, {{0, 0, 20}, 0.8f},
    };
    // At z = 500 a fade taken from the car's absolute z instead of the difference would give wrong
    // values.
    UnitStop& unit = Marker(UnitStop::Kind::KIND_B, 3, 500);
    // A copy taken before the first fixed step, so that red, green and blue can be checked after
    // every change of alpha.
    const Color before = unit.material->color;
    scene.RunStarts();
    for (const Case& c : cases) {
        car->transform().SetPosition(Vec3(0, 0, 500) + c.car);
        scene.RunFixedStep();
        EXPECT_NEAR(unit.alpha(), c.alpha, 1e-4f) << c.car.x << "," << c.car.z;
        EXPECT_NEAR(unit.material->color.a, c.alpha, 1e-4f);
        EXPECT_EQ(Vec3(unit.material->color), Vec3(before)) << "only the alpha changes";
    }
    // The gates draw with that material through a shader that hides them at alpha <= 0.
    EXPECT_TRUE(unit.material->shader()->transparent());
}

TEST_F(StopMarkers, WithoutTheCarTheFadeStops) {
    UnitStop& unit = Marker(UnitStop::Kind::KIND_A, 2);
    scene.RunStarts();
    car->transform().SetPosition(Vec3(0, 0, 100));
    scene.RunFixedStep();
    EXPECT_NEAR(unit.alpha(), 0.4f, 1e-4f);
    // The marker is left at 0.9 - 0.005 * 100 = 0.4, and a step with the car gone must keep that
    // value; the car pointer may not be used after this.
    scene.Destroy(car);
    scene.RunFixedStep();
    EXPECT_NEAR(unit.material->color.a, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace tt::testing
