// Transforms: parent and child, local and world, Euler angles, Translate, LookAt, siblings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

#include "Probe.h"

namespace tt::test {
namespace {

constexpr float EPS = 1e-4f;

std::string Str(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Euler angles compared on the circle: 359.99997 is next to 0.
void ExpectAnglesNear(const Vec3& actual, const Vec3& expected, float eps) {
    // Taking the shorter way round makes 359.99997 against 0 a difference of 0.00003, not of
    // nearly a full turn.
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(WrapDegrees(actual[i] - expected[i]));
        EXPECT_LT(std::fmin(d, 360.0f - d), eps)
            << "axis " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

// Angle in degrees between two rotations, computed in double so that float noise in the
// measurement does not hide small errors.
double AngleBetween(const Quat& a, const Quat& b) {
    // The quaternion constructor used here takes w first, then x, y, z.
    glm::dquat da(a.w, a.x, a.y, a.z), db(b.w, b.x, b.y, b.z);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    double d = std::fabs(glm::dot(glm::normalize(da), glm::normalize(db)));
    // Rounding can push the dot product of two equal rotations just above 1, where acos would give
    // NaN. The factor of 2 is there because a quaternion holds half the angle.
    return glm::degrees(2.0 * std::acos(std::fmin(1.0, d)));
}

TEST(Transform, ChildWorldPlacementComposesParentPositionRotationAndScale) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.transform());
    parent.transform().SetPosition(Vec3(10, 0, 0));
    parent.transform().SetEulerAngles(Vec3(0, 90, 0));
    parent.transform().SetLocalScale(Vec3(2));
    child.transform().SetLocalPosition(Vec3(1, 0, 0));
    child.transform().SetLocalEulerAngles(Vec3(0, 30, 0));

    // The local (1, 0, 0) is doubled by the parent's scale, turned to (0, 0, -2) and then moved by
    // (10, 0, 0). The yaws simply add up, 90 + 30 = 120, because both turns are about y.
    ExpectNear(child.transform().position(), Vec3(10, 0, -2));  // yaw 90 turns +x to -z
    ExpectNear(child.transform().eulerAngles(), Vec3(0, 120, 0), 1e-3f);
    ExpectNear(child.transform().localEulerAngles(), Vec3(0, 30, 0), 1e-3f);

    child.transform().SetPosition(Vec3(10, 4, 6));
    // The way back: the world offset from the parent is (0, 4, 6), undoing the yaw of 90 gives
    // (-6, 4, 0), and halving it for the scale gives (-3, 2, 0).
    ExpectNear(child.transform().localPosition(), Vec3(-3, 2, 0));
    ExpectNear(child.transform().position(), Vec3(10, 4, 6));
    // No turn in the world under a parent yawed by 90 needs a local yaw of -90, reported as 270.
    child.transform().SetRotation(IDENTITY_ROTATION);
    ExpectNear(child.transform().localEulerAngles(), Vec3(0, 270, 0), 1e-3f);
    // The parent's scale of 2 still applies to the child's own units.
    ExpectNear(child.transform().TransformPoint(Vec3(0, 0, 1)), Vec3(10, 4, 8));
    // One world unit ahead of the child is half a unit in its own space, because the inverse
    // divides by the parent's scale.
    ExpectNear(child.transform().InverseTransformPoint(Vec3(10, 4, 7)), Vec3(0, 0, 0.5f));
}

// One row per value of worldPositionStays: the flag decides which of the two placements survives
// the move, and the other has to be worked out anew.
struct ReparentCase {
    bool worldPositionStays;
    Vec3 world;  // child's world position after the move
    Vec3 local;
    float worldYaw;
};

void PrintTo(const ReparentCase& c, std::ostream* os) {
    *os << "stays=" << c.worldPositionStays << " world=" << Str(c.world);
}

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalPlacement) {
    const auto& c = GetParam();
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition(Vec3(0, 0, 10));
    parent.transform().SetEulerAngles(Vec3(0, 180, 0));
    GameObject& child = scene.CreateObject("child");
    child.transform().SetPosition(Vec3(1, 2, 3));
    child.transform().SetEulerAngles(Vec3(0, 90, 0));

    child.transform().SetParent(&parent.transform(), c.worldPositionStays);
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    // The link must hold in both directions: the child names its parent and the parent lists the
    // child.
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());
    ExpectNear(child.transform().position(), c.world);
    ExpectNear(child.transform().localPosition(), c.local);
    EXPECT_NEAR(child.transform().eulerAngles().y, c.worldYaw, 1e-3f);
}

// The parent sits at z = 10 with a yaw of 180, which turns (x, y, z) into (-x, y, -z). Keeping the
// world place (1, 2, 3) leaves an offset of (1, 2, -7), so the local one is (-1, 2, 7). Keeping
// the local place (1, 2, 3) puts the child at (-1, 2, -3) + (0, 0, 10) = (-1, 2, 7), and its yaw
// becomes 180 + 90 = 270.
INSTANTIATE_TEST_SUITE_P(Cases, Reparent,
                         ::testing::Values(ReparentCase{true, Vec3(1, 2, 3), Vec3(-1, 2, 7), 90.0f},
                                           ReparentCase{false, Vec3(-1, 2, 7), Vec3(1, 2, 3),
                                                        270.0f}));

// With b already under a, putting a under b would close a loop, and a walk up the parents, as in
// ComposedWorld, would never end. The refused call must leave both existing links as they were.
TEST(Transform, SetParentRefusesCycles) {
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b", &a.transform());
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(Transform, SiblingOrderCanBeChangedAndIsCompactedAfterDestroy) {
    Scene scene;
    GameObject& p = scene.CreateObject("p");
    // Indexed by creation, so kids[3] stays the object named k3 wherever it stands among its
    // siblings.
    std::vector<GameObject*> kids;
    for (const char* n : {"k0", "k1", "k2", "k3"})
        kids.push_back(&scene.CreateObject(n, &p.transform()));
    // Reads the parent's list afresh on each call, so every expectation sees the order after the
    // latest change.
    auto names = [&] {
        std::vector<std::string> out;
        for (Transform* t : p.transform().children()) out.push_back(t->gameObject().name());
        return out;
    };
    using ::testing::ElementsAre;
    kids[3]->transform().SetSiblingIndex(0);
    EXPECT_THAT(names(), ElementsAre("k3", "k0", "k1", "k2"));
    kids[3]->transform().SetAsLastSibling();
    EXPECT_THAT(names(), ElementsAre("k0", "k1", "k2", "k3"));
    // Too large an index means last and a negative one means first. From k0 k1 k2 k3, sending k0
    // to 99 gives k1 k2 k3 k0, and sending k2 to -5 then gives k2 k1 k3 k0.
    kids[0]->transform().SetSiblingIndex(99);  // clamped
    kids[2]->transform().SetSiblingIndex(-5);
    EXPECT_THAT(names(), ElementsAre("k2", "k1", "k3", "k0"));
    EXPECT_EQ(kids[3]->transform().GetSiblingIndex(), 2);

    scene.Destroy(kids[1]);
    // The order is checked after a whole frame, by which time the destroyed child must be gone
    // from the list. The gap closes, so k0 moves from index 3 to 2.
    scene.Frame(0.0f);
    EXPECT_THAT(names(), ElementsAre("k2", "k3", "k0"));
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 2);

    GameObject& r2 = scene.CreateObject("r2");
    EXPECT_EQ(p.transform().GetSiblingIndex(), 0);  // roots have an order too
    EXPECT_EQ(r2.transform().GetSiblingIndex(), 1);
    // Moving r2 to the front pushes p back by one, just as among children.
    r2.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetSiblingIndex(), 1);
}

// Euler angles: degrees, yaw about y, then pitch about x, then roll about z, each in [0, 360).
TEST(Euler, AxesFollowYawThenPitchThenRoll) {
    // These three fix the sign of each axis. A flipped sign would still survive a round trip
    // through EulerFromQuat, so the directions are checked on real vectors.
    ExpectNear(QuatFromEuler(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));   // yaw right
    ExpectNear(QuatFromEuler(Vec3(90, 0, 0)) * Vec3(0, 0, 1), Vec3(0, -1, 0));  // pitch down
    ExpectNear(QuatFromEuler(Vec3(0, 0, 90)) * Vec3(1, 0, 0), Vec3(0, 1, 0));   // roll left
    // Yaw applies in the world, pitch about the already-turned x axis.
    ExpectNear(QuatFromEuler(Vec3(90, 90, 0)) * Vec3(0, 1, 0), Vec3(1, 0, 0));
    // Roll acts on the vector first and takes +y to -x, then the yaw takes -x to +z. In the
    // opposite order the yaw would leave +y alone and the result would be -x.
    ExpectNear(QuatFromEuler(Vec3(0, 90, 90)) * Vec3(0, 1, 0), Vec3(0, 0, 1));
}

// The input may be any triple of degrees, while the output is the one triple chosen to stand for
// that rotation, so the two often differ.
struct EulerCase {
    Vec3 in;
    Vec3 out;  // what eulerAngles reports
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << Str(c.in) << " -> " << Str(c.out);
}

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReportsTheCanonicalAngles) {
    const auto& c = GetParam();
    Scene scene;
    Transform& t = scene.CreateObject("o").transform();
    t.SetEulerAngles(c.in);
    Vec3 e = t.eulerAngles();
    ExpectAnglesNear(e, c.out, 2e-3f);
    // ExpectAnglesNear compares on the circle and would accept -0.001 or 360 for 0, so the range
    // [0, 360) is checked separately.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    // Compares the rotations themselves, since different triples can mean the same turn: (100, 0,
    // 0) and (80, 180, 180) do.
    EXPECT_LT(AngleBetween(QuatFromEuler(e), QuatFromEuler(c.in)), 1e-3);
}

// Whole turns drop out: 765 is two turns plus 45, and -720 is two turns back. At a pitch of
// exactly 90 or -90 yaw and roll turn about the same line, so the expected values put the whole
// turn into yaw and leave roll at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRoundTrip,
    ::testing::Values(
        EulerCase{Vec3(0, 0, 0), Vec3(0, 0, 0)}, EulerCase{Vec3(10, 20, 30), Vec3(10, 20, 30)},
        EulerCase{Vec3(-30, -45, -10), Vec3(330, 315, 350)},
        EulerCase{Vec3(0, -90, 0), Vec3(0, 270, 0)}, EulerCase{Vec3(0, 360, 0), Vec3(0, 0, 0)},
        EulerCase{Vec3(0, 765, -720), Vec3(0, 45, 0)}, EulerCase{Vec3(0, 0, 180), Vec3(0, 0, 180)},
        EulerCase{Vec3(0, 0, -180), Vec3(0, 0, 180)},
        EulerCase{Vec3(180, 180, 0), Vec3(0, 0, 180)},   // same turn as roll 180
        EulerCase{Vec3(100, 0, 0), Vec3(80, 180, 180)},  // pitch kept in +-90
        EulerCase{Vec3(-1e-6f, 0, 0), Vec3(0, 0, 0)},    // not 360
        EulerCase{Vec3(90, 30, 0), Vec3(90, 30, 0)},     // gimbal lock
        EulerCase{Vec3(-90, 200, 0), Vec3(270, 200, 0)},
        EulerCase{Vec3(89.9f, 40, 70), Vec3(89.9f, 40, 70)},
        EulerCase{Vec3(-89.9f, 300, 10), Vec3(270.1f, 300, 10)}));

TEST(Euler, RoundTripKeepsEveryRotationIncludingNearStraightUpAndDown) {
    // Pitch sweeps close to +-90 degrees, where yaw and roll are hard to tell apart.
    double worst = 0.0;
    // The pitches crowd around the poles on both sides, and the yaw and roll steps of 37 and 41
    // degrees avoid landing on right angles alone. In all, 13 pitches, 15 yaws and 13 rolls give
    // 2535 rotations.
    for (float pitch : {-90.0f, -89.99f, -89.9f, -89.7f, -60.0f, 0.0f, 45.0f, 89.5f, 89.74f, 89.9f,
                        89.99f, 89.999f, 90.0f})
        for (float yaw = -170.0f; yaw < 360.0f; yaw += 37.0f)
            for (float roll = -150.0f; roll < 360.0f; roll += 41.0f) {
                Quat q = QuatFromEuler(Vec3(pitch, yaw, roll));
                // The angles are not compared with the inputs: close to straight up or down, quite
                // different yaws and rolls give nearly the same rotation. What has to survive is
                // the rotation itself.
                worst = std::fmax(worst, AngleBetween(QuatFromEuler(EulerFromQuat(q)), q));
            }
    EXPECT_LT(worst, 1e-3) << "degrees";
}

TEST(Transform, TranslateMovesInItsOwnAxesOrTheWorlds) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetEulerAngles(Vec3(0, 90, 0));
    Transform& t = scene.CreateObject("car", &parent.transform()).transform();
    // The parent's yaw of 90 and the local 90 add up to 180 in the world.
    t.SetLocalEulerAngles(Vec3(0, 90, 0));  // faces -z in the world

    // Without a Space argument the move follows the transform's own axes, so 5 forward is 5
    // towards world -z.
    t.Translate(Vec3(0, 0, 5));
    ExpectNear(t.position(), Vec3(0, 0, -5));
    t.Translate(Vec3(1, 0, 0));  // its right is -x
    ExpectNear(t.position(), Vec3(-1, 0, -5));
    // The facing is ignored here: world z goes from -5 to 0, although the object looks along -z.
    t.Translate(Vec3(0, 0, 5), Space::World);
    ExpectNear(t.position(), Vec3(-1, 0, 0));
}

// All three vectors are in world space, so the angles compare directly with eulerAngles() even
// though the object has a turned parent.
struct LookCase {
    Vec3 from, target;
    Vec3 euler;  // expected world Euler angles
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << Str(c.from) << " at " << Str(c.target);
}

class LookAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookAt, PointsForwardAtTheTargetAndKeepsItUpright) {
    const auto& c = GetParam();
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetEulerAngles(Vec3(0, 0, 33));  // a parent turn must not matter
    Transform& t = scene.CreateObject("cam", &parent.transform()).transform();
    // Sets the world position, so the direction to the target is the same as without the parent.
    // LookAt then has to cancel the parent's roll of 33 in the local rotation.
    t.SetPosition(c.from);
    t.LookAt(c.target);
    ExpectNear(t.forward(), glm::normalize(c.target - c.from));
    ExpectAnglesNear(t.eulerAngles(), c.euler, 1e-2f);
    // A level right axis has no height, whatever the yaw and pitch.
    EXPECT_NEAR(t.right().y, 0.0f, EPS) << "no roll";
}

// Looking up means a negative pitch: a target at (0, 10, 10) is 45 degrees up, reported as 315.
// Straight up and straight down are the special cases, since the view direction then lies along
// the up axis and gives no yaw by itself; the expected yaw is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookAt,
    ::testing::Values(LookCase{Vec3(0), Vec3(10, 0, 10), Vec3(0, 45, 0)},
                      LookCase{Vec3(1, 1, 1), Vec3(1, 1, -5), Vec3(0, 180, 0)},
                      LookCase{Vec3(0), Vec3(0, 10, 10), Vec3(315, 0, 0)},
                      LookCase{Vec3(0, 50, 0), Vec3(0, 0, 0), Vec3(90, 0, 0)},  // straight down
                      LookCase{Vec3(0), Vec3(0, 3, 0), Vec3(270, 0, 0)}));      // straight up

// The direction to the target has zero length here and normalising it would divide by zero, so the
// old rotation has to stand.
TEST(Transform, LookAtItsOwnPositionKeepsTheRotation) {
    Scene scene;
    Transform& t = scene.CreateObject("o").transform();
    t.SetEulerAngles(Vec3(0, 10, 0));
    t.LookAt(t.position());
    ExpectNear(t.eulerAngles(), Vec3(0, 10, 0), 1e-3f);
}

// The world placement from scratch: every local placement up the chain, composed.
Mat4 ComposedWorld(const Transform& t) {
    // With column vectors the rightmost factor acts first: scale, then rotation, then translation.
    // Another order would scale or turn the object's own offset.
    Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    // The recursion ends at a root, whose local placement is its world placement. It reads the
    // local values alone, so nothing cached can leak into the expected result.
    return t.parent() ? ComposedWorld(*t.parent()) * local : local;
}

// Multiplied from the quaternions and not taken out of ComposedWorld, because an uneven scale such
// as (2, 1, 0.5) above a turned child shears the matrix and leaves no pure rotation in it.
Quat ComposedRotation(const Transform& t) {
    return t.parent() ? ComposedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Checks the position, a point in both directions and the rotation, so that a stale copy of any
// one of them shows up. The step's name is added to each failure message.
void ExpectCachedMatchesComposed(const Transform& t, const std::string& step) {
    SCOPED_TRACE(step);
    const Mat4 expected = ComposedWorld(t);
    // The fourth column of the matrix is the world position. The points below carry w = 1 so that
    // this translation applies to them.
    ExpectNear(t.position(), Vec3(expected[3]));
    ExpectNear(t.TransformPoint(Vec3(1, 2, 3)), Vec3(expected * Vec4(1, 2, 3, 1)));
    ExpectNear(t.InverseTransformPoint(Vec3(expected * Vec4(1, 2, 3, 1))), Vec3(1, 2, 3));
    EXPECT_LT(AngleBetween(t.rotation(), ComposedRotation(t)), 1e-2);
}

// Every read caches the world placement; every change above or at a transform must show in
// the next read of its whole subtree.
TEST(Transform, CachedWorldPlacementFollowsEveryChangeAboveIt) {
    Scene scene;
    Transform& root = scene.CreateObject("root").transform();
    Transform& mid = scene.CreateObject("mid", &root).transform();
    Transform& leaf = scene.CreateObject("leaf", &mid).transform();
    mid.SetLocalPosition(Vec3(0, 1, 2));
    leaf.SetLocalPosition(Vec3(3, 0, 0));
    // The steps build on each other: each starts from the placement the previous one left, so
    // reordering them changes the states covered. The expected values are recomputed from the
    // local placements after each step and need no adjusting.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root position", [&] { root.SetPosition(Vec3(5, 0, -4)); }},
        {"root local position", [&] { root.SetLocalPosition(Vec3(-2, 3, 1)); }},
        {"root rotation", [&] { root.SetRotation(QuatFromEuler(Vec3(0, 90, 0))); }},
        {"root Euler angles", [&] { root.SetEulerAngles(Vec3(10, 20, 30)); }},
        {"root local scale", [&] { root.SetLocalScale(Vec3(2, 1, 0.5f)); }},
        {"mid Rotate in its own axes", [&] { mid.Rotate(Vec3(0, 45, 0)); }},
        {"mid Rotate in the world's", [&] { mid.Rotate(Vec3(30, 0, 0), Space::World); }},
        {"mid Translate", [&] { mid.Translate(Vec3(0, 0, 4)); }},
        {"mid LookAt", [&] { mid.LookAt(Vec3(20, 5, 20)); }},
        {"mid local rotation", [&] { mid.SetLocalRotation(QuatFromEuler(Vec3(0, 0, 60))); }},
        {"mid local Euler angles", [&] { mid.SetLocalEulerAngles(Vec3(5, 0, 0)); }},
        {"leaf position and rotation",
         [&] { leaf.SetPositionAndRotation(Vec3(1, 1, 1), QuatFromEuler(Vec3(0, 200, 0))); }},
        // A turn right after a move, with no read between, still reaches the rotations.
        {"root moved, then turned",
         [&] {
             root.SetPosition(Vec3(7, 0, 7));
             root.SetLocalEulerAngles(Vec3(0, -70, 0));
         }},
    };
    // This read fills the caches before the first change. Without it the first step could pass
    // simply because nothing had been cached yet.
    ExpectCachedMatchesComposed(leaf, "first read");
    for (const auto& [name, change] : changes) {
        change();
        ExpectCachedMatchesComposed(leaf, name);
        // A change at the root must reach both transforms, while one at the leaf must leave mid as
        // it was.
        ExpectCachedMatchesComposed(mid, name);
    }
}

// A moved child follows its new parent and no longer its old one, whether it was read
// before the move or not.
TEST(Transform, ReparentedChildFollowsItsNewParentOnly) {
    // With the early read, the move has to discard a filled cache. Without it, the old parent's
    // changes are still pending at the time of the move, and the new parent's changes must get
    // through all the same.
    for (bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "read before the move" : "not read before the move");
        Scene scene;
        Transform& from = scene.CreateObject("from").transform();
        Transform& to = scene.CreateObject("to").transform();
        Transform& child = scene.CreateObject("child", &from).transform();
        Transform& grandchild = scene.CreateObject("grandchild", &child).transform();
        from.SetPosition(Vec3(100, 0, 0));
        to.SetPosition(Vec3(0, 0, 50));
        to.SetEulerAngles(Vec3(0, 180, 0));
        child.SetLocalPosition(Vec3(1, 0, 0));
        grandchild.SetLocalPosition(Vec3(0, 2, 0));
        // The offsets add up along the chain: 100 + 1 in x and 2 in y, with no turns so far.
        if (readBefore) ExpectNear(grandchild.position(), Vec3(101, 2, 0));

        child.SetParent(&to, /*worldPositionStays=*/false);
        // The child keeps its local (1, 0, 0). Seen from the new parent the grandchild is at (1,
        // 2, 0), which the yaw of 180 turns to (-1, 2, 0) before z = 50 is added.
        ExpectNear(grandchild.position(), Vec3(-1, 2, 50));
        // The old parent's move must no longer reach the grandchild, so the same position is
        // expected again.
        from.SetPosition(Vec3(-100, 0, 0));
        ExpectNear(grandchild.position(), Vec3(-1, 2, 50));
        to.SetPosition(Vec3(0, 0, 60));
        ExpectNear(grandchild.position(), Vec3(-1, 2, 60));
        ExpectCachedMatchesComposed(grandchild, "after the new parent moved");

        // Detached with its world placement kept, the child becomes a root at (-1, 0, 60). Moving
        // its former parent then changes nothing for the grandchild.
        child.SetParent(nullptr, /*worldPositionStays=*/true);
        to.SetPosition(Vec3(0));
        ExpectNear(grandchild.position(), Vec3(-1, 2, 60));
    }
}

}  // namespace
}  // namespace tt::test
