// Deferred destroy: missing at once, freed at the end of the step or frame, never dangling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One fixed step, so frame lengths below can be given as a number of steps.
constexpr float STEP = Time::FIXED_DELTA_TIME;

TEST(Destroy, InUpdateTheObjectIsMissingAtOnceAndFreedAtTheEndOfTheFrame) {
    Scene scene;
    Log log;
    bool freed = false;
    // The hook captures this by reference and reads it only in Update, so it may stay null until
    // the target is created further down, before the first frame.
    GameObject* target = nullptr;
    // Every flag starts true, the failing value, so the checks after the frame also fail if the
    // killer's hook never ran.
    struct Seen {
        bool ref = true, find = true, type = true, getComponent = true, freed = true;
    } seen;
    Ref<GameObject> objectRef;
    Ref<Probe> probeRef, childRef;
    // The killer comes first in the update list, so the target's Update is still to come.
    scene.CreateObject("killer").AddComponent<Probe>(
        log, "killer", [&](Probe&, const std::string& cb) {
            if (cb != "Update") return;
            scene.Destroy(target);
            seen.ref = objectRef || probeRef || childRef;
            seen.find = scene.Find("target") || scene.Find("child");
            seen.type = scene.FindObjectOfType<Marker>() != nullptr;
            seen.getComponent = target->GetComponent<Marker>() != nullptr;  // memory still there
            seen.freed = freed;
        });
    target = &scene.CreateObject("target");
    objectRef = *target;
    probeRef = target->AddComponent<Probe>(log, "target", Probe::Hook{}, &freed);
    target->AddComponent<Marker>();
    GameObject& child = scene.CreateObject("child", &target->transform());
    childRef = child.AddComponent<Probe>(log, "child");
    // Four components: the killer's probe, the target's probe and marker, and the child's probe.
    // After the frame only the killer's is left.
    EXPECT_EQ(scene.componentCount(), 4u);

    scene.Frame(STEP);
    EXPECT_FALSE(seen.ref);
    EXPECT_FALSE(seen.find);
    EXPECT_FALSE(seen.type);
    EXPECT_FALSE(seen.getComponent);
    EXPECT_FALSE(seen.freed) << "freed only at the end of the frame";
    EXPECT_TRUE(freed);
    EXPECT_EQ(scene.componentCount(), 1u);
    EXPECT_EQ(scene.objects().size(), 1u);
    EXPECT_THAT(Only(log, "Update"), ElementsAre("killer.Update"))
        << "a destroyed object's Update does not run later in the same pass";
    // Destroying the target takes its child along, and the callbacks reach the parent before the
    // child.
    EXPECT_THAT(Only(log, "OnDestroy"), ElementsAre("target.OnDestroy", "child.OnDestroy"));
    EXPECT_THAT(Only(log, "OnDisable"), ElementsAre("target.OnDisable", "child.OnDisable"));
}

TEST(Destroy, InAFixedStepFreesBeforeTheNextStep) {
    Scene scene;
    Log log;
    bool freed = false;
    GameObject& target = scene.CreateObject("target");
    target.AddComponent<Probe>(log, "target", Probe::Hook{}, &freed);
    // Holds one entry per fixed step: whether the target's memory was already gone when the killer
    // ran in that step.
    std::vector<bool> freedAtStep;
    scene.CreateObject("killer").AddComponent<Probe>(log, "killer",
                                                     [&](Probe&, const std::string& cb) {
                                                         if (cb != "FixedUpdate") return;
                                                         freedAtStep.push_back(freed);
                                                         // Only the first step destroys. By the second the
                                                         // target has been freed, so passing its address
                                                         // again would hand over a dangling pointer.
                                                         if (scene.time.fixedStepCount == 0)
                                                             scene.Destroy(&target);
                                                     });
    // Two steps in one frame separate the end of a step from the end of a frame: step 0 records
    // false and destroys, step 1 records true. Freeing only at the frame's end would give false
    // twice. The target's single FixedUpdate comes from step 0, where it runs ahead of the killer
    // because it was added first.
    scene.Frame(2 * STEP);
    EXPECT_THAT(freedAtStep, ElementsAre(false, true));
    EXPECT_THAT(Only(log, "FixedUpdate"),
                ElementsAre("target.FixedUpdate", "killer.FixedUpdate", "killer.FixedUpdate"));
}

// Who destroys what from inside an Update; all must end freed without touching freed memory.
enum class Kill { SelfComponent, OwnObject, Parent, ParentThenChild, ChildThenParent };

// One way of destroying; the name becomes the suffix of the generated test's name.
struct KillCase {
    const char* name;
    Kill kill;
};

class DestroyFromUpdate : public ::testing::TestWithParam<KillCase> {};

TEST_P(DestroyFromUpdate, FreesEverythingWithoutDangling) {
    Scene scene;
    Log log;
    bool parentFreed = false, childFreed = false;
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Probe>(log, "parent", Probe::Hook{}, &parentFreed);
    GameObject& child = scene.CreateObject("child", &parent.transform());
    // These refs turn false once their object is destroyed, so the checks after the frame ask them
    // first. The plain references parent and child may be used there only in the branches where
    // that object survives.
    Ref<GameObject> parentRef(parent), childRef(child);
    const Kill kill = GetParam().kill;
    child.AddComponent<Probe>(
        log, "child",
        [&](Probe& self, const std::string& cb) {
            if (cb != "Update") return;
            switch (kill) {
                case Kill::SelfComponent:
                    scene.Destroy(&self);
                    break;
                case Kill::OwnObject:
                    scene.Destroy(&self.gameObject());
                    break;
                case Kill::Parent:
                    scene.Destroy(&parent);
                    break;
                // The first call already takes the child with its parent, so the second one meets
                // an object that is destroyed but not yet freed.
                case Kill::ParentThenChild:
                    scene.Destroy(&parent);
                    scene.Destroy(&child);
                    break;
                // The reverse order: destroying the parent walks into a child that is already
                // destroyed.
                case Kill::ChildThenParent:
                    scene.Destroy(&child);
                    scene.Destroy(&parent);
                    break;
            }
            // The component finishes its call on memory that is still alive.
            EXPECT_EQ(self.id(), "child");
            EXPECT_EQ(self.gameObject().name(), "child");
        },
        &childFreed);

    scene.Frame(STEP);
    EXPECT_TRUE(childFreed);
    // Contains rather than an exact list, because the cases that destroy the parent log its
    // OnDestroy as well.
    EXPECT_THAT(Only(log, "OnDestroy"), ::testing::Contains("child.OnDestroy"));
    if (kill == Kill::SelfComponent) {
        EXPECT_TRUE(childRef) << "destroying a component leaves its object";
        EXPECT_EQ(child.components().size(), 0u);
        EXPECT_FALSE(parentFreed);
    } else if (kill == Kill::OwnObject) {
        EXPECT_FALSE(childRef);
        EXPECT_TRUE(parentRef);
        EXPECT_EQ(parent.transform().childCount(), 0);
    } else {
        EXPECT_FALSE(parentRef);
        EXPECT_FALSE(childRef);
        EXPECT_TRUE(parentFreed);
        EXPECT_TRUE(scene.objects().empty());
        EXPECT_EQ(scene.componentCount(), 0u);
    }
    scene.Frame(STEP);  // nothing of the destroyed part runs again
    // The first frame logs two Updates, since the parent's probe was added first and runs before
    // the child destroys anything. The second frame adds one more only if the parent lives: 2 + 1
    // = 3, otherwise 2.
    const bool parentLives = kill == Kill::SelfComponent || kill == Kill::OwnObject;
    EXPECT_EQ(Only(log, "Update").size(), parentLives ? 3u : 2u);
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, as they
// become part of the test names.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyFromUpdate,
                         ::testing::Values(KillCase{"SelfComponent", Kill::SelfComponent},
                                           KillCase{"OwnObject", Kill::OwnObject},
                                           KillCase{"Parent", Kill::Parent},
                                           KillCase{"ParentThenChild", Kill::ParentThenChild},
                                           KillCase{"ChildThenParent", Kill::ChildThenParent}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Destroy, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    // Created and destroyed in one Update: it is freed at the end of that frame while still
    // queued for Start, and the next frame's start pass must not read it.
    Scene scene;
    Log log;
    bool freed = false;
    scene.CreateObject("spawner").AddComponent<Probe>(log, "s", [&](Probe&, const std::string& cb) {
        // Acts in the first frame only, so the second frame shows just what the start pass does
        // with the queue left behind.
        if (cb != "Update" || scene.time.frameCount != 1) return;
        GameObject& o = scene.CreateObject("brief");
        o.AddComponent<Probe>(log, "brief", Probe::Hook{}, &freed).executionOrder = 3;
        // Created in the same Update but left alive: its Start in the next frame proves that
        // dropping the destroyed entry does not lose its neighbours in the queue.
        scene.CreateObject("other").AddComponent<Probe>(log, "other");
        scene.Destroy(&o);
    });
    scene.Frame(STEP);
    EXPECT_TRUE(freed);
    scene.Frame(STEP);
    EXPECT_THAT(Only(log, "Start"), ElementsAre("s.Start", "other.Start"));
}

TEST(Destroy, CallbacksThatAddToTheDyingObjectAreDestroyedWithIt) {
    Scene scene;
    Log log;
    GameObject& o = scene.CreateObject("o");
    int added = 0;
    o.AddComponent<Probe>(log, "p", [&](Probe& self, const std::string& cb) {
        if (cb != "OnDestroy") return;
        // Enough additions to move the component and child lists in memory.
        for (int i = 0; i < 16; ++i) {
            self.gameObject().AddComponent<Marker>(i);
            scene.CreateObject("late", &self.transform()).AddComponent<Marker>(i);
            ++added;
        }
    });
    o.AddComponent<Probe>(log, "q");
    // Called outside a frame, this still runs the OnDestroy callbacks before it returns, so the
    // checks below hold without a frame. Only the freeing waits for the next one.
    scene.Destroy(&o);
    EXPECT_EQ(added, 16);
    // What was added during the destruction counts as destroyed too, so lookups miss it at once.
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scene.Find("late"), nullptr);
    // Each probe is told exactly once, and q is still reached although p's callback made the
    // component list grow while it was being worked through.
    EXPECT_THAT(Only(log, "OnDestroy"), ElementsAre("p.OnDestroy", "q.OnDestroy"));
    scene.Frame(STEP);
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_EQ(scene.componentCount(), 0u);
}

TEST(Destroy, DestroyedObjectCannotBeReparentedOrAdopt) {
    Scene scene;
    Log log;
    GameObject& dying = scene.CreateObject("dying");
    GameObject& keeper = scene.CreateObject("keeper");
    bool keptFreed = false;
    GameObject& kept = scene.CreateObject("kept");
    kept.AddComponent<Probe>(log, "kept", Probe::Hook{}, &keptFreed);
    GameObject& child = scene.CreateObject("child", &dying.transform());
    // The memory lives until the frame below, so dying and child may still be used in between.
    scene.Destroy(&dying);

    child.transform().SetParent(&keeper.transform());  // ignored: it dies with its tree
    kept.transform().SetParent(&dying.transform());    // ignored: it would die silently
    EXPECT_EQ(child.transform().parent(), &dying.transform());
    EXPECT_EQ(kept.transform().parent(), nullptr);
    scene.Frame(STEP);
    EXPECT_FALSE(keptFreed);
    // The keeper and the kept object remain; dying and its child are gone.
    EXPECT_EQ(scene.objects().size(), 2u);
    EXPECT_EQ(keeper.transform().childCount(), 0);
}

TEST(Destroy, DestroyedTwiceOrNullIsHarmless) {
    Scene scene;
    Log log;
    GameObject& o = scene.CreateObject("o");
    Probe& p = o.AddComponent<Probe>(log, "p");
    // The component goes first, then its object, twice. The probe is covered by all three calls,
    // yet its OnDestroy must be logged once.
    scene.Destroy(&p);
    scene.Destroy(&o);
    scene.Destroy(&o);
    // The casts choose the overload, as a bare nullptr would fit both pointer types.
    scene.Destroy(static_cast<GameObject*>(nullptr));
    scene.Destroy(static_cast<Component*>(nullptr));
    scene.Frame(STEP);
    EXPECT_THAT(Only(log, "OnDestroy"), ElementsAre("p.OnDestroy"));
    EXPECT_TRUE(scene.objects().empty());
}

}  // namespace
}  // namespace tt::test
