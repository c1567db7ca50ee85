/*
 * Checks mesh geometry, bounds, frame timing and cached world bounds on the CPU, with no window or
 * renderer. The mesh tests build solids and walk the index list in threes, recomputing normals and
 * areas from the vertex positions rather than trusting the stored ones. The recorder tests feed in
 * known frame times, then compare the summary or read back the JSON as text. The last test moves
 * objects in a scene between reads, so a stale cached value would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/engine/Scene.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

// Every triangle of a closed solid faces away from the solid's centre, and its vertices'
// normals agree with the winding.
void ExpectOutwardWinding(const Mesh& mesh, const Vec3& centre) {
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    // Stops the helper before the loop can read past the last whole triangle.
    ASSERT_EQ(ix.size() % 3, 0u);
    for (std::size_t i = 0; i < ix.size(); i += 3) {
        Vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
        Vec3 n = glm::cross(b - a, c - a);
        // The dot product is positive only when the centre lies behind the face's plane. That
        // holds for convex solids with the centre inside, so an L-shaped profile can't be checked
        // this way.
        Vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid - centre), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(n, v[ix[i]].normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST(MeshBuilder, SolidsFaceOutwards) {
    ExpectOutwardWinding(*MakeBox(Vec3(2, 1, 3)), Vec3(0.0f));
    ExpectOutwardWinding(*MakeCylinder(0.5f, 2.0f, 12), Vec3(0.0f));
    // Placed and mirrored parts keep facing outwards.
    Mat4 place = Place(Vec3(5, 0, 0), Vec3(0, 30, 10), Vec3(-1, 2, 1));
    // The scale of -1 in x makes the determinant -2, which turns triangles inside out unless their
    // index order is reversed.
    ExpectOutwardWinding(*MeshBuilder().Box(Vec3(1.0f), WHITE, place).Build(), Vec3(5, 0, 0));
    ExpectOutwardWinding(*MeshBuilder().Add(*MakeBox(Vec3(1.0f)), place).Build(), Vec3(5, 0, 0));
    // A convex extrusion (a kerb-like trapezoid).
    std::array<Vec2, 4> kerb{Vec2(0, 0), Vec2(2, 0), Vec2(1.5f, 1), Vec2(0.5f, 1)};
    ExpectOutwardWinding(*MeshBuilder().Extrusion(kerb, 4.0f).Build(), Vec3(1, 0.4f, 2));
}

// A non-convex profile (an L) is capped with exactly its own area at both ends.
TEST(MeshBuilder, ExtrusionCapsCoverANonConvexProfile) {
    // Area 5: a 3 x 1 foot plus a 1 x 2 upright, with the inner corner at (1, 1).
    std::array<Vec2, 6> ell{Vec2(0, 0), Vec2(3, 0), Vec2(3, 1), Vec2(1, 1), Vec2(1, 3), Vec2(0, 3)};
    auto mesh = MeshBuilder().Extrusion(ell, 10.0f).Build();
    float capArea = 0.0f;
    const auto& v = mesh->vertices();
    const auto& ix = mesh->indices();
    for (std::size_t i = 0; i < ix.size(); i += 3) {
        if (std::abs(v[ix[i]].normal.z) < 0.5f) continue;  // side faces
        Vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
        // Half the cross product's length is the triangle's area. It has no sign, so triangles
        // that overlap or cross the notch raise the sum instead of cancelling out.
        capArea += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    EXPECT_NEAR(capArea, 2 * 5.0f, 1e-4f);
    EXPECT_EQ(mesh->bounds().max, Vec3(3, 3, 10));
}

TEST(MeshBuilder, SubMeshesSplitTheIndicesInOrder) {
    auto mesh = MeshBuilder()
                    .Box(Vec3(1.0f), Color(1, 0, 0, 1))
                    .NextSubMesh()
                    .Plane(2, 2, Color(0, 1, 0, 1), Place(Vec3(0, 3, 0)))
                    .Build();
    ASSERT_EQ(mesh->subMeshes().size(), 2u);
    // A box has 6 faces of 2 triangles, so 36 indices; the plane's 6 follow directly after them.
    EXPECT_EQ(mesh->subMeshes()[0].indexCount, 36u);
    EXPECT_EQ(mesh->subMeshes()[1].firstIndex, 36u);
    EXPECT_EQ(mesh->subMeshes()[1].indexCount, 6u);
    EXPECT_EQ(mesh->vertices().back().color, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(mesh->bounds().max.y, 3.0f);
}

TEST(Bounds, RotatedBoxGrowsToHoldTheCorners) {
    Bounds b{Vec3(-1, -1, -2), Vec3(1, 1, 2)};
    // A quarter turn about y swaps the half sizes 1 and 2 of x and z, so x spans 10 - 2 to 10 + 2.
    Bounds r = b.Transformed(Place(Vec3(10, 0, 0), Vec3(0, 90, 0)));
    EXPECT_NEAR(r.min.x, 8.0f, 1e-5f);
    EXPECT_NEAR(r.max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(r.max.z, 1.0f, 1e-5f);
}

TEST(FrameRecorder, PercentilesByNearestRank) {
    FrameRecorder rec;
    // Added in seconds and slowest first, so the percentiles can't rely on the order of arrival.
    for (int ms = 100; ms >= 1; --ms) rec.Add(ms / 1000.0);
    FrameStats s = rec.Summary();
    EXPECT_EQ(s.frames, 100);
    EXPECT_DOUBLE_EQ(s.p50Ms, 50.0);
    EXPECT_DOUBLE_EQ(s.p95Ms, 95.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 99.0);
    EXPECT_DOUBLE_EQ(s.maxMs, 100.0);
    // The frames add up to 5050 ms, so this is frames over total time, not a mean of per-frame
    // rates.
    EXPECT_NEAR(s.fps, 100 / 5.05, 1e-9);
    EXPECT_EQ(FrameRecorder().Summary().frames, 0);
    EXPECT_FALSE(rec.WriteJson("/nonexistent-dir/bench.json"));
}

TEST(FrameRecorder, JsonKeepsEveryFrameInOrder) {
    FrameRecorder rec;
    for (double ms : {16.666, 33.5, 15.0}) rec.Add(ms / 1000.0);
    const std::string path = ::testing::TempDir() + "frame-recorder.json";
    ASSERT_TRUE(rec.WriteJson(path));
    std::ifstream in(path);
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Recording order is kept, 16.666 is rounded to 16.67, and 15 gets no trailing zeros.
    EXPECT_NE(json.find("\"frame_ms\": [\n    16.67, 33.5, 15\n  ]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"frames\": 3,"), std::string::npos);
    std::remove(path.c_str());
}

// Frames the service is told are not timed go apart: not in the figures, still in the file.
TEST(FrameRecorder, FramesNotTimedAreKeptApart) {
    FrameRecorderService service;
    bool driving = true;
    service.timed = [&] { return driving; };
    // Five frame ends enclose four intervals: two are timed and two go apart.
    for (bool d : {true, true, false, false, true}) {
        driving = d;
        service.OnFrameEnd();  // the first frame end starts the count
    }
    EXPECT_EQ(service.recorder.size(), 2u);
    const std::string path = ::testing::TempDir() + "frame-recorder-apart.json";
    ASSERT_TRUE(service.WriteJson(path));
    std::ifstream in(path);
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(json.find("\"frames\": 2,"), std::string::npos) << json;
    const auto apart = json.find("\"left_out_ms\": [");
    ASSERT_NE(apart, std::string::npos) << json;
    // Counts to the end of the file, so it relies on no comma following this list.
    EXPECT_EQ(std::count(json.begin() + long(apart), json.end(), ','), 1) << "two left out";
    std::remove(path.c_str());
}

// The cached world bounds follow a parent's move and a new mesh, read before and after.
TEST(MeshRenderer, WorldBoundsFollowTheParentAndTheMesh) {
    Scene scene;
    GameObject& car = scene.CreateObject("car");
    GameObject& part = scene.CreateObject("part", &car.transform());
    part.transform().SetLocalPosition(Vec3(0, 1, 0));
    auto& r = part.AddComponent<MeshRenderer>(MakeBox(Vec3(2.0f)), nullptr);
    // This read fills the cache that the later moves must invalidate.
    EXPECT_EQ(r.worldBounds().center(), Vec3(0, 1, 0));
    car.transform().SetPosition(Vec3(10, 0, 5));
    EXPECT_EQ(r.worldBounds().center(), Vec3(10, 1, 5));
    car.transform().SetEulerAngles(Vec3(0, 0, 90));  // the part swings to -x
    EXPECT_NEAR(r.worldBounds().center().x, 9.0f, 1e-4f);
    EXPECT_NEAR(r.worldBounds().center().y, 0.0f, 1e-4f);
    // The field is assigned directly, so the renderer has to notice the new mesh by itself. The
    // turn about z leaves the z half size at 6 / 2 = 3.
    r.mesh = MakeBox(Vec3(6.0f));
    EXPECT_NEAR(r.worldBounds().extents().z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace tt
