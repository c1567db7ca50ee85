// Transforms as a frame reads them: a car of thirty parts moved by physics every step and
// read by visibility and drawing, and scenery that never moves read as often.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Scene.h"

namespace {

struct Car {
    tt::Transform* root;
    std::vector<tt::Transform*> parts;
};

Car MakeCar(tt::Scene& scene) {
    Car car{&scene.CreateObject("car").transform(), {}};
    for (int i = 0; i < 6; ++i) {
        tt::Transform& group = scene.CreateObject("group", car.root).transform();
        group.SetLocalPosition(tt::Vec3(0.3f * i, 0.5f, 0.0f));
        car.parts.push_back(&group);
        for (int k = 0; k < 4; ++k) {
            tt::Transform& part = scene.CreateObject("part", &group).transform();
            part.SetLocalPosition(tt::Vec3(0.0f, 0.1f * k, 0.2f));
            part.SetLocalEulerAngles(tt::Vec3(0.0f, 10.0f * k, 0.0f));
            car.parts.push_back(&part);
        }
    }
    return car;
}

// The root moves, then every part's world matrix is read twice (visibility, then drawing).
void BM_MovedCarWorldMatrices(benchmark::State& state) {
    tt::Scene scene;
    Car car = MakeCar(scene);
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.5f;
        car.root->SetPositionAndRotation(tt::Vec3(1.0f, 0.0f, z),
                                         tt::QuatFromEuler(tt::Vec3(0.0f, z, 0.0f)));
        for (int read = 0; read < 2; ++read)
            for (const tt::Transform* t : car.parts)
                benchmark::DoNotOptimize(t->localToWorldMatrix());
    }
    state.counters["parts"] = static_cast<double>(car.parts.size());
}
BENCHMARK(BM_MovedCarWorldMatrices);

// Scenery that stays put: the reads come from the cache.
void BM_StillSceneryPositions(benchmark::State& state) {
    tt::Scene scene;
    Car car = MakeCar(scene);
    for (auto _ : state)
        for (const tt::Transform* t : car.parts) benchmark::DoNotOptimize(t->position());
}
BENCHMARK(BM_StillSceneryPositions);

}  // namespace
