// What a traffic car shows beyond its physics: a soft shadow on the road under its whole body,
// lamp halos that switch with their lamps, and a body of its own for each of the ten kinds.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/cars/Cars.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitTraffic.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

TEST(TrafficLooks, ShadowUnderTheBodyAndHalosThatSwitchWithTheirLamps) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const std::vector<Template> templates = MakeTrafficTemplates(scene);
    ASSERT_EQ(templates.size(), static_cast<std::size_t>(Constants::Auto::COUNT));
    std::set<std::tuple<int, int, int, std::size_t>> bodies;
    for (int kind = 0; kind < Constants::Auto::COUNT; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // The spawner puts the origin 0.74 m over the road.
        GameObject& car =
            scene.Instantiate(templates[kind], Vec3(20.0f * kind, 0.74f, 0.0f), IDENTITY_ROTATION);
        Transform* shadow = car.transform().Find("shadow");
        ASSERT_NE(shadow, nullptr);
        const MeshRenderer* r = shadow->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh && r->material());
        EXPECT_TRUE(r->material()->shader()->transparent());
        const Bounds b = r->mesh->bounds();
        EXPECT_NEAR(b.max.y, -0.74f + 0.03f, 0.01f) << "just over the road";
        EXPECT_GE(b.max.z - b.min.z, Constants::Auto::SIZE[kind]) << "the whole length";

        auto* unit = car.GetComponent<UnitTraffic>();
        ASSERT_NE(unit, nullptr);
        for (const Ref<GameObject>* lamp : {&unit->light_head, &unit->light_marker}) {
            ASSERT_TRUE(*lamp);
            Transform* halo = (*lamp)->transform().Find("halo");
            ASSERT_NE(halo, nullptr);
            (*lamp)->SetActive(true);
            EXPECT_TRUE(halo->gameObject().activeInHierarchy());
            (*lamp)->SetActive(false);
            EXPECT_FALSE(halo->gameObject().activeInHierarchy()) << "dark with its lamp";
        }
        // Each kind has a body of its own: its size or its make-up differs from every other's.
        const Bounds f = unit->frame->GetComponent<MeshRenderer>()->mesh->bounds();
        const Vec3 size = (f.max - f.min) * 20.0f;  // 5 cm steps
        bodies.insert({static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.z),
                       unit->frame->GetComponent<MeshRenderer>()->mesh->triangleCount()});
    }
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(Constants::Auto::COUNT));
}

}  // namespace
}  // namespace tt
