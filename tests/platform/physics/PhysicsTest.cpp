// The physics world through the scene: ray casts, kinematic velocities, triggers, contacts,
// and bodies leaving and re-entering the world with their objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt {
namespace {

// Builds small scenes of boxes, spheres and meshes and checks what the physics world reports about
// them. The fixture adds PhysicsWorld to its scene first; tests then create objects, often with
// Box, move them through their transforms and advance time with Step. Ray leaves its result in the
// shared hit, and Recorder keeps the trigger and collision callbacks for later checks. Casts see
// objects that were just added, switched or destroyed without a step in between, while velocities,
// triggers and contacts come from stepping.
constexpr float DT = Time::FIXED_DELTA_TIME;

// Records the physics callbacks its object receives.
struct Recorder : Component {
    // Tags and collisions are stored as copies, but the colliders are plain pointers that hold
    // only while the other object lives.
    std::vector<std::string> triggerTags;
    std::vector<Collider*> triggerColliders;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override {
        triggerTags.push_back(other.gameObject().tag);
        triggerColliders.push_back(&other);
    }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : world(scene.AddService<PhysicsWorld>(scene)) {}

    // Makes scenery unless body is set; a body is kinematic unless told otherwise. Size is the
    // full extent, so a box of size 2 at z = 10 has its near face at z = 9. The position is set
    // before the components are added, so the box never sits at the origin as a collider.
    GameObject& Box(const char* name, const Vec3& pos, const Vec3& size, bool body = false,
                    bool kinematic = true, float mass = 1.0f) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(pos);
        if (body) {
            auto& rb = o.AddComponent<Rigidbody>();
            rb.isKinematic = kinematic;
            rb.mass = mass;
        }
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    // Each frame is one fixed step long, so n frames are n physics steps at normal time scale and
    // none while the scene is paused.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(DT);
    }
    bool Ray(const Vec3& o, const Vec3& d, float len, QueryTriggers q = QueryTriggers::Ignore) {
        // Cleared before each cast, so a miss cannot leave the previous hit to be checked by
        // mistake.
        hit = RaycastHit{};
        return Physics::Raycast(scene, o, d, len, hit, q);
    }

    // Must stay declared before world: members are built in this order, and world is made by
    // adding the service to this scene.
    Scene scene;
    PhysicsWorld& world;
    RaycastHit hit;
};

// The app adds the physics service before anything physical is built; nothing adds it behind
// the app's back.
TEST(PhysicsDeathTest, AColliderInASceneWithoutPhysicsStopsTheProgram) {
    // A scene of its own, since the fixture's scene already has the physics service.
    Scene scene;
    GameObject& box = scene.CreateObject("box");
    EXPECT_DEATH_IF_SUPPORTED(box.AddComponent<BoxCollider>(),
                              "PHYSICS: a body or collider in a scene");
}

TEST_F(PhysicsTest, RaycastReportsNearestHitAndMissesCleanly) {
    GameObject& near = Box("near", {0, 0, 10}, {2, 2, 2});
    Box("far", {0, 0, 20}, {2, 2, 2});
    Box("beside", {5, 0, 5}, {2, 2, 2});

    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &near);
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
    // A box without a Rigidbody is scenery, so there is no body to report and its velocity is
    // zero.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.bodyVelocity, Vec3(0.0f));

    struct Miss {
        const char* what;
        Vec3 origin, direction;
        float length;
    };
    // Each case is off by a little or degenerate: 8.9 m stops just short of the face at 9 m, y =
    // 1.5 clears the top at y = 1, a zero direction points nowhere, and the zero-length ray starts
    // inside the near box, which spans z = 9 to 11.
    for (const Miss& m : {Miss{"too short", {0, 0, 0}, {0, 0, 1}, 8.9f},
                          Miss{"wrong way", {0, 0, 0}, {0, 0, -1}, 50},
                          Miss{"passes above", {0, 1.5f, 0}, {0, 0, 1}, 50},
                          Miss{"zero direction", {0, 0, 0}, {0, 0, 0}, 50},
                          Miss{"zero length", {0, 0, 9.5f}, {0, 0, 1}, 0}})
        EXPECT_FALSE(Ray(m.origin, m.direction, m.length)) << m.what;

    // A long unnormalised direction still measures distance in metres.
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 7}, 50));
    // The length of 50 and the distance are both in metres, not in multiples of the direction;
    // otherwise this would read 9 / 7, about 1.29.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

// Bounds that a ray enters early do not mean an early hit: a ramp whose bounds begin where
// the ray starts is met only at 20 m, behind a box at 9 m, and in front of a box at 30 m.
TEST_F(PhysicsTest, RayFindsTheNearestHitWhereBoundsAndSurfacesDisagree) {
    // The ramp climbs from y = -2 at z = 0 to y = 2 at z = 40, so a ray along y = 0 meets it
    // halfway, at z = 20. The triangles are wound so that their normals point up and back toward
    // the ray.
    auto ramp = std::make_shared<CollisionMesh>(
        std::vector<Vec3>{{-5, -2, 0}, {5, -2, 0}, {-5, 2, 40}, {5, 2, 40}},
        std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3});
    GameObject& slope = scene.CreateObject("ramp");
    slope.AddComponent<MeshCollider>().mesh = ramp;
    GameObject& behind = Box("behind", {0, 0, 31}, {2, 2, 2});
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &slope);
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);

    // The ray enters the ramp's bounds at once and this box's only at 9 m, so the search may
    // neither stop at the first bounds it enters nor keep the ramp's farther hit.
    GameObject& before = Box("before", {0, 0, 10}, {2, 2, 2});
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &before);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NE(hit.gameObject, &behind);
}

TEST_F(PhysicsTest, RaySkipsWhatItStartsInsideAndTriggersUnlessAsked) {
    // A car casting from its own centre sees the car ahead, not itself.
    GameObject& self = Box("self", {0, 0, 0}, {2, 1.5f, 4}, true);
    // Its near face is at 15 - 2 = 13 m, behind the trigger zone, whose face is at 8 - 1 = 7 m.
    // Which of the two is hit depends only on the query's trigger setting.
    GameObject& ahead = Box("ahead", {0, 0, 15}, {2, 1.5f, 4}, true);
    GameObject& zone = scene.CreateObject("zone");
    zone.transform().SetPosition({0, 0, 8});
    auto& trig = zone.AddComponent<BoxCollider>();
    trig.size = {4, 4, 2};
    trig.isTrigger = true;

    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &ahead);
    EXPECT_EQ(hit.rigidbody, ahead.GetComponent<Rigidbody>());
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, &trig);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    EXPECT_NE(hit.gameObject, &self);
}

TEST_F(PhysicsTest, KinematicBodyReportsTheVelocityItMovedWith) {
    GameObject& car = Box("traffic", {0, 0, 30}, {2, 1.5f, 4}, true);
    auto* rb = car.GetComponent<Rigidbody>();
    Step();  // first placement carries no velocity
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    for (int i = 0; i < 5; ++i) {
        // 0.3 m in a step of 0.02 s is 15 m/s. The velocity is worked out from the move, since
        // nothing here sets it.
        car.transform().Translate({0, 0, -0.3f}, Space::World);  // 15 m/s toward the origin
        Step();
    }
    EXPECT_NEAR(rb->velocity().z, -15.0f, 1e-2f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);

    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &car);
    EXPECT_NEAR(hit.bodyVelocity.z, -15.0f, 1e-2f);
    // Start at 30 m, less five moves of 0.3 m, less half the car's length of 4 m: 26.5 m.
    EXPECT_NEAR(hit.distance, 30.0f - 1.5f - 2.0f, 1e-3f);  // the body moved with the steps

    // A step without a move must bring the velocity back to zero rather than keep the last one.
    Step();  // standing still again
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerReportsTheTagOfWhatEnteredOncePerEntry) {
    // A traffic car with a trigger ahead of it; another traffic car drives into the trigger.
    GameObject& a = Box("a", {0, 0, 0}, {2, 1.5f, 4}, true);
    auto& watch = a.AddComponent<Recorder>();
    // The sensor has no Rigidbody or Recorder of its own. Its trigger belongs to the parent's
    // body, and the callback is expected on the parent, where the Recorder sits.
    GameObject& sensor = scene.CreateObject("sensor", &a.transform());
    sensor.transform().SetLocalPosition({0, 0, 3});
    auto& trig = sensor.AddComponent<BoxCollider>();
    trig.size = {2, 1.5f, 2};
    trig.isTrigger = true;

    GameObject& b = Box("b", {0, 0, 12}, {2, 1.5f, 4}, true);
    b.tag = "Traffic";
    auto& other = b.AddComponent<Recorder>();
    // Its top is at y = -0.1 while the cars reach down to -0.75, so it overlaps both cars and the
    // sensor from the start, and the tag list must still stay empty.
    GameObject& wall = Box("wall", {0, -0.6f, 0}, {50, 1, 50});  // overlaps: scenery never triggers
    wall.tag = "Road";

    Step(3);
    EXPECT_TRUE(watch.triggerTags.empty());
    // The sensor ends at z = 4 and b's front starts at z = 10, so about 13 moves of 0.5 m bring
    // them together; the limit of 20 only keeps a failure from looping for good.
    for (int i = 0; i < 20 && watch.triggerTags.empty(); ++i) {
        b.transform().Translate({0, 0, -0.5f}, Space::World);
        Step();
    }
    ASSERT_EQ(watch.triggerTags.size(), 1u);
    EXPECT_EQ(watch.triggerTags[0], "Traffic");
    EXPECT_EQ(watch.triggerColliders[0], b.GetComponent<Collider>());
    ASSERT_EQ(other.triggerColliders.size(), 1u);  // both objects hear of it
    EXPECT_EQ(other.triggerColliders[0], &trig);
    EXPECT_TRUE(watch.collisions.empty());  // kinematic bodies do not collide

    Step(5);  // staying inside is no new entry
    EXPECT_EQ(watch.triggerTags.size(), 1u);
    // The step between the two moves is needed: without it the car would be back before the world
    // saw it leave, and no second entry would be reported.
    b.transform().Translate({0, 0, 10}, Space::World);
    Step();
    b.transform().Translate({0, 0, -10}, Space::World);
    Step();
    EXPECT_EQ(watch.triggerTags.size(), 2u);
}

TEST_F(PhysicsTest, ContactReportsRelativeVelocityAtImpactToBothObjects) {
    GameObject& ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundRec = ground.AddComponent<Recorder>();
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({0, 5, 0});
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.mass = 2.0f;
    // The ball's lowest point starts at 5 - 0.5 = 4.5 m above the ground, whose top is at y = 0.
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& ballRec = ball.AddComponent<Recorder>();

    // 2.4 s, enough for the fall and for settling, so that a contact reported again while resting
    // would show up as a second entry.
    Step(120);
    ASSERT_EQ(ballRec.collisions.size(), 1u);  // resting is no new contact
    const Collision& c = ballRec.collisions[0];
    EXPECT_EQ(c.gameObject, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    float impact = std::sqrt(2.0f * PhysicsWorld::GRAVITY * 4.5f);  // fell 4.5 m
    // The relative velocity is the receiver's own minus the other's, taken before the impact stops
    // the ball: downward for the ball and, below, upward for the ground. The normal points toward
    // the receiver, here up.
    EXPECT_NEAR(c.relativeVelocity.y, -impact, 0.35f);
    EXPECT_GT(c.normal.y, 0.9f);
    ASSERT_EQ(groundRec.collisions.size(), 1u);
    EXPECT_EQ(groundRec.collisions[0].gameObject, &ball);
    EXPECT_EQ(groundRec.collisions[0].rigidbody, &rb);
    EXPECT_NEAR(groundRec.collisions[0].relativeVelocity.y, impact, 0.35f);
    // The ball came to rest on the ground and its transform followed.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(rb.contactCount(), 1);
}

TEST_F(PhysicsTest, DynamicBodyHitsMovingKinematicBodyWithTheirCombinedSpeed) {
    GameObject& car = Box("car", {0, 1, 0}, {2, 1.5f, 4}, true, false, 1000.0f);
    // Without gravity the car keeps its height and meets the traffic car head-on.
    car.GetComponent<Rigidbody>()->useGravity = false;
    auto& rec = car.AddComponent<Recorder>();
    GameObject& traffic = Box("traffic", {0, 1, 20}, {2, 1.5f, 4}, true);
    auto& trafficRec = traffic.AddComponent<Recorder>();
    // Gives the traffic car its first placement, which carries no velocity, so that the moves
    // below count as motion.
    Step();
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // The 16 m between the bumpers close by 0.4 m a step, 0.2 m from each car, so they meet after
    // about 40 steps.
    for (int i = 0; i < 100 && rec.collisions.empty(); ++i) {
        traffic.transform().Translate({0, 0, -0.2f}, Space::World);  // 10 m/s toward the car
        Step();
    }
    ASSERT_EQ(rec.collisions.size(), 1u);
    EXPECT_EQ(rec.collisions[0].gameObject, &traffic);
    // The car's 10 m/s minus the traffic's -10 m/s gives 20; the traffic car sees the same speed
    // with the opposite sign.
    EXPECT_NEAR(rec.collisions[0].relativeVelocity.z, 20.0f, 0.5f);
    ASSERT_EQ(trafficRec.collisions.size(), 1u);
    EXPECT_NEAR(trafficRec.collisions[0].relativeVelocity.z, -20.0f, 0.5f);
}

TEST_F(PhysicsTest, ObjectsLeaveTheWorldAtOnceAndReturn) {
    GameObject& car = Box("car", {0, 0, 10}, {2, 2, 2}, true);
    GameObject& scenery = Box("scenery", {0, 0, 20}, {2, 2, 2});
    Step();
    int all = world.bodyCount();
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    ASSERT_EQ(hit.gameObject, &car);

    // No step follows the switch, so the ray and the body count below show that the object has
    // left the world at once.
    car.SetActive(false);
    EXPECT_FALSE(car.GetComponent<Rigidbody>()->inWorld());
    EXPECT_EQ(world.bodyCount(), all - 1);
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &scenery);

    car.SetActive(true);
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &car);
    EXPECT_EQ(world.bodyCount(), all);

    scenery.SetActive(false);
    // The body must be gone from casts and from the count right away, although the object itself
    // is freed only during a later frame.
    scene.Destroy(&car);
    EXPECT_FALSE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(world.bodyCount(), all - 2);
    scenery.SetActive(true);
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &scenery);
    Step(2);  // the destroyed car is freed without trouble
    // Only the scenery is left; freeing the car must not take its body out of the count a second
    // time.
    EXPECT_EQ(world.bodyCount(), all - 1);
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyAndFollowTheirObjects) {
    // A traffic car whose model (with its collider) swaps for a stand-by object.
    GameObject& car = scene.CreateObject("car");
    car.transform().SetPosition({0, 0, 10});
    car.AddComponent<Rigidbody>().isKinematic = true;
    // The model sits at the car's origin and spans y = -0.5 to 0.5, while the roof spans y = 1 to
    // 2. A ray at y = 0 can therefore meet only the model, and one at y = 1.5 only the roof.
    GameObject& model = scene.CreateObject("model", &car.transform());
    auto& body = model.AddComponent<BoxCollider>();
    body.size = {2, 1, 4};
    GameObject& roof = scene.CreateObject("roof", &car.transform());
    roof.transform().SetLocalPosition({0, 1.5f, 0});
    roof.AddComponent<BoxCollider>().size = {1, 1, 1};

    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.collider, &body);
    // The hit names the child that holds the collider, while the rigidbody is the parent's.
    EXPECT_EQ(hit.gameObject, &model);
    EXPECT_EQ(hit.rigidbody, car.GetComponent<Rigidbody>());
    EXPECT_EQ(body.attachedRigidbody(), car.GetComponent<Rigidbody>());
    ASSERT_TRUE(Ray({0, 1.5f, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &roof);

    // Takes one shape out of the shared body; the roof must stay hittable and the body must stay
    // in the world.
    model.SetActive(false);
    EXPECT_FALSE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    ASSERT_TRUE(Ray({0, 1.5f, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &roof);
    model.SetActive(true);
    ASSERT_TRUE(Ray({0, 0, 0}, {0, 0, 1}, 50));
    EXPECT_EQ(hit.gameObject, &model);
}

TEST_F(PhysicsTest, DynamicBodyFallsStopsWhileOffAndTakesOverCodeMoves) {
    GameObject& box = Box("box", {0, 10, 0}, {1, 1, 1}, true, false);
    Step(10);
    float y = box.transform().position().y;
    EXPECT_LT(y, 10.0f);
    box.SetActive(false);
    Step(10);
    // Compared exactly, since nothing may write to the transform while the object is off.
    EXPECT_EQ(box.transform().position().y, y);
    box.SetActive(true);

    // Put back by code (as the help reset does): the body starts from there.
    box.transform().SetPosition({3, 20, 0});
    // Starts the body from rest, so one step of gravity moves it only some millimetres, well
    // within the 0.01 m allowed below.
    box.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
    Step();
    EXPECT_NEAR(box.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(box.transform().position().y, 20.0f, 0.01f);

    // Frames still run at time scale 0 but take no fixed step, so the falling box must keep its
    // exact position.
    scene.time.timeScale = 0.0f;  // no physics steps while paused
    Vec3 paused = box.transform().position();
    Step(5);
    EXPECT_EQ(box.transform().position(), paused);
}

TEST_F(PhysicsTest, MeshColliderIsScenery) {
    // One 100 m road tile: two triangles, shared by two tiles.
    auto mesh = std::make_shared<CollisionMesh>(
        std::vector<Vec3>{{-10, 0, 0}, {10, 0, 0}, {10, 0, 100}, {-10, 0, 100}},
        std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    // Both tiles share one mesh and differ only in position: the first covers z = 0 to 100 and the
    // second z = 100 to 200. The ray at z = 150 hits only if the tile's own position is applied,
    // and the one at z = 250 is past both.
    for (int i = 0; i < 2; ++i) {
        GameObject& tile = scene.CreateObject("tile");
        tile.transform().SetPosition({0, 0, 100.0f * i});
        tile.AddComponent<MeshCollider>().mesh = mesh;
    }
    ASSERT_TRUE(Ray({0, 5, 150}, {0, -1, 0}, 10));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_EQ(hit.gameObject->name(), "tile");
    EXPECT_FALSE(Ray({0, 5, 250}, {0, -1, 0}, 10));

    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({0, 2, 150});
    // Left at its defaults, the body is dynamic and falls, so it must come to rest with its centre
    // one radius above the road.
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// Ground split in two: a surface only rays meet above a slab only bodies meet.
TEST_F(PhysicsTest, SceneryCanBeMetByRaysOnlyOrByBodiesOnly) {
    struct Case {
        bool rays, bodies;
        bool rayHits, ballStops;
    } cases[] = {{true, true, true, true},
                 {true, false, true, false},
                 {false, true, false, true},
                 {false, false, false, false}};
    // Moves each case 10 m along. The floors are 4 m wide and stay in the scene, so no case can
    // touch the floor or ball of another.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rays " << c.rays << " bodies " << c.bodies);
        GameObject& floor = Box("floor", {x, -1, 0}, {4, 2, 4});
        floor.GetComponent<BoxCollider>()->hitByRays = c.rays;
        floor.GetComponent<BoxCollider>()->hitByBodies = c.bodies;
        // Cast before the ball exists, as the ball would otherwise stand in the ray's way above
        // the floor.
        EXPECT_EQ(Ray({x, 5, 0}, {0, -1, 0}, 10), c.rayHits);
        GameObject& ball = Box("ball", {x, 1, 0}, {1, 1, 1}, true, false);
        // In 1 s a ball that is not stopped falls several metres, far below y = 0, while a stopped
        // one rests at y = 0.5 on the floor's top. The sign of y is therefore enough to tell them
        // apart.
        Step(50);
        EXPECT_EQ(ball.transform().position().y > 0.0f, c.ballStops);
        x += 10.0f;
    }
}

}  // namespace
}  // namespace tt
