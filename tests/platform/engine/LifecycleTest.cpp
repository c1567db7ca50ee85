// Callback order: creation inside Instantiate, first frame, activation, execution order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds small object trees, switches, enables or reparents parts of them, and compares the
// callbacks that follow with an exact order. Probes log each callback and can run a hook inside
// it, which lets a test change the scene in the middle of a pass. Waking happens inside the call
// that makes a component live, while Start, FixedUpdate and Update come from Frame. A frame time
// of zero is used where fixed steps would only add noise.
constexpr float STEP = Time::FIXED_DELTA_TIME;

TEST(Lifecycle, AwakeRunsInsideInstantiateOnceTheWholeTreeIsBuiltParentsFirst) {
    Scene scene;
    Log log;
    const Vec3 place(5, 0, 7);
    bool builtBeforeAwake = false;
    bool placedBeforeAwake = false;
    Template t{"car", [&](GameObject& root) {
                   root.AddComponent<Probe>(log, "root", [&](Probe& self, const std::string& cb) {
                       // OnEnable and later callbacks reach this hook too and would overwrite the
                       // flags with what holds by then.
                       if (cb != "Awake") return;
                       // The deepest child must already exist and the root be in place.
                       builtBeforeAwake =
                           self.gameObject().GetComponentInChildren<Marker>() != nullptr;
                       placedBeforeAwake = self.transform().position() == place;
                   });
                   GameObject& a = scene.CreateObject("a", &root.transform());
                   a.AddComponent<Probe>(log, "a");
                   GameObject& a1 = scene.CreateObject("a1", &a.transform());
                   a1.AddComponent<Probe>(log, "a1");
                   GameObject& b = scene.CreateObject("b", &root.transform());
                   b.AddComponent<Probe>(log, "b");
                   // The marker sits on the object built last, so finding it from the root's Awake
                   // shows that the whole tree was there.
                   b.AddComponent<Marker>();
                   EXPECT_THAT(log, IsEmpty()) << "nothing wakes while the template builds";
               }};
    GameObject& root = scene.Instantiate(t, place, IDENTITY_ROTATION);
    // Each component gets Awake and OnEnable as a pair before the next one wakes, and the walk is
    // depth first: a1, below a, comes before its uncle b.
    EXPECT_THAT(log, ElementsAre("root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake",
                                 "a1.OnEnable", "b.Awake", "b.OnEnable"));
    EXPECT_TRUE(builtBeforeAwake);
    EXPECT_TRUE(placedBeforeAwake);
    EXPECT_TRUE(root.activeInHierarchy());
}

TEST(Lifecycle, LoadWakesEverythingItCreatesTogether) {
    Scene scene;
    Log log;
    scene.Load([&] {
        scene.CreateObject("first").AddComponent<Probe>(log, "first");
        // On its own Instantiate wakes its tree before it returns; inside Load the waking is held
        // back until the outer call ends, so the log is still empty after it.
        scene.Instantiate(
            Template{"second", [&](GameObject& r) { r.AddComponent<Probe>(log, "second"); }});
        EXPECT_THAT(log, IsEmpty());
    });
    EXPECT_THAT(Only(log, "Awake"), ElementsAre("first.Awake", "second.Awake"));
}

TEST(Lifecycle, StartRunsOnceOnTheFirstFrameBeforeFixedUpdateAndUpdate) {
    Scene scene;
    Log log;
    scene.CreateObject("o").AddComponent<Probe>(log, "p");
    log.clear();
    scene.Frame(STEP);
    EXPECT_THAT(log, ElementsAre("p.Start", "p.FixedUpdate", "p.Update"));
    log.clear();
    scene.Frame(STEP);
    EXPECT_THAT(log, ElementsAre("p.FixedUpdate", "p.Update"));
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsOnTheNextFrame) {
    Scene scene;
    Log log;
    scene.CreateObject("spawner").AddComponent<Probe>(log, "s", [&](Probe&, const std::string& cb) {
        // The frame check limits the hook to one creation; without it every Update would add
        // another object.
        if (cb == "Update" && scene.time.frameCount == 1)
            scene.CreateObject("late").AddComponent<Probe>(log, "late");
    });
    scene.Frame(STEP);
    // The new component wakes inside the hook, but the Start pass of this frame is already over.
    EXPECT_THAT(log, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.FixedUpdate", "s.Update",
                                 "late.Awake", "late.OnEnable"));
    log.clear();
    scene.Frame(STEP);
    // In frame 2 "late" starts ahead of every FixedUpdate, so it takes part in the whole frame
    // from then on.
    EXPECT_THAT(log, ElementsAre("late.Start", "s.FixedUpdate", "late.FixedUpdate", "s.Update",
                                 "late.Update"));
}

TEST(Lifecycle, ComponentCreatedInAFixedStepSkipsTheFrameRestOfStepsAndStartsBeforeUpdate) {
    Scene scene;
    Log log;
    scene.CreateObject("spawner").AddComponent<Probe>(log, "s", [&](Probe&, const std::string& cb) {
        // The step count goes up only after a step's callbacks, so it still reads 0 during the
        // first step and the object is created once.
        if (cb == "FixedUpdate" && scene.time.fixedStepCount == 0)
            scene.CreateObject("late").AddComponent<Probe>(log, "late");
    });
    log.clear();
    scene.Frame(3 * STEP);
    // "late" wakes in the first of three steps and gets no FixedUpdate in the other two, because
    // it has not started. A further Start pass after the steps lets it have Update in the same
    // frame.
    EXPECT_THAT(
        log, ElementsAre("s.Start", "s.FixedUpdate", "late.Awake", "late.OnEnable", "s.FixedUpdate",
                         "s.FixedUpdate", "late.Start", "s.Update", "late.Update"));
}

TEST(Lifecycle, StartFollowsExecutionOrderAndTakesComponentsEnabledDuringThePass) {
    Scene scene;
    Log log;
    GameObject& o = scene.CreateObject("o");
    Probe& woken = o.AddComponent<Probe>(log, "woken");
    // Disabled before the first frame, it is not among the components waiting when the Start pass
    // begins.
    woken.SetEnabled(false);
    woken.executionOrder = -100;  // sorted only within the pass it joins
    // The order is set after the component has already woken, so it has to take effect when the
    // frame sorts, not when the component is added.
    o.AddComponent<Probe>(log, "late5").executionOrder = 5;
    o.AddComponent<Probe>(log, "first-1").executionOrder = -1;
    o.AddComponent<Probe>(log, "zeroA");
    o.AddComponent<Probe>(log, "zeroB", [&](Probe&, const std::string& cb) {
        if (cb == "Start") woken.SetEnabled(true);
    });
    log.clear();
    // No fixed step fits in a frame of zero length, but Start and Update still run.
    scene.Frame(0.0f);
    // The two probes left at the default order fall between -1 and 5 and keep their creation
    // order. "woken" joins while the pass is running, so despite its -100 it comes after
    // everything sorted before it.
    EXPECT_THAT(Only(log, "Start"), ElementsAre("first-1.Start", "zeroA.Start", "zeroB.Start",
                                                "late5.Start", "woken.Start"));
}

TEST(Lifecycle, SwitchingAnObjectOffStopsItsAndItsChildrensCallbacks) {
    Scene scene;
    Log log;
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Probe>(log, "parent");
    GameObject& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(log, "child");
    GameObject& offChild = scene.CreateObject("off", &parent.transform());
    // Switched off before it has a component, so its probe never wakes and must stay silent for
    // the whole test.
    offChild.SetActive(false);
    offChild.AddComponent<Probe>(log, "off");
    scene.Frame(STEP);
    log.clear();

    parent.SetActive(false);
    // The disable callbacks arrive inside SetActive, parent first, without waiting for a frame.
    EXPECT_THAT(log, ElementsAre("parent.OnDisable", "child.OnDisable"));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own switch is untouched; only its state in the hierarchy follows the parent.
    // That is how it knows to come back on with the parent.
    EXPECT_TRUE(child.activeSelf());
    log.clear();
    scene.Frame(STEP);
    scene.Frame(STEP);
    EXPECT_THAT(log, IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("parent.OnEnable", "child.OnEnable"))
        << "a child switched off itself stays off and asleep";
    log.clear();
    scene.Frame(STEP);
    // No Start appears, since both probes had already started before the switch.
    EXPECT_THAT(log, ElementsAre("parent.FixedUpdate", "child.FixedUpdate", "parent.Update",
                                 "child.Update"));
}

TEST(Lifecycle, SwitchingOffDuringUpdateStopsLaterComponentsInTheSamePass) {
    Scene scene;
    Log log;
    // The victim's object is created before the killer's, but its probe is added after. Updates
    // follow the order in which components were added, so the killer runs first.
    GameObject& victim = scene.CreateObject("victim");
    scene.CreateObject("killer").AddComponent<Probe>(log, "killer",
                                                     [&](Probe&, const std::string& cb) {
                                                         if (cb == "Update")
                                                             victim.SetActive(false);
                                                     });
    victim.AddComponent<Probe>(log, "victim");  // later in the update list
    scene.Frame(0.0f);
    // The victim was due later in this same pass, so the pass must check each component's state
    // just before calling it.
    EXPECT_THAT(Only(log, "Update"), ElementsAre("killer.Update"));
    EXPECT_THAT(Only(log, "OnDisable"), ElementsAre("victim.OnDisable"));
}

TEST(Lifecycle, ObjectCreatedInactiveWakesWhenFirstSwitchedOn) {
    Scene scene;
    Log log;
    GameObject& root = scene.Instantiate(Template{
        "t", [&](GameObject& r) {
            GameObject& hidden = scene.CreateObject("hidden", &r.transform());
            hidden.SetActive(false);
            hidden.AddComponent<Probe>(log, "hidden");
            // This object is itself switched on and sleeps only because of its parent, so it has
            // to wake when the parent does.
            scene.CreateObject("below", &hidden.transform()).AddComponent<Probe>(log, "below");
        }});
    // Lookup by name also finds inactive objects, which is how the test gets hold of this one.
    GameObject& hidden = *scene.Find("hidden");
    EXPECT_THAT(log, IsEmpty());
    scene.Frame(STEP);
    EXPECT_THAT(log, IsEmpty());

    hidden.SetActive(true);
    // The first switch-on does the waking that Instantiate skipped, inside the call and parents
    // first.
    EXPECT_THAT(log,
                ElementsAre("hidden.Awake", "hidden.OnEnable", "below.Awake", "below.OnEnable"));
    log.clear();
    scene.Frame(STEP);
    EXPECT_THAT(log, ElementsAre("hidden.Start", "below.Start", "hidden.FixedUpdate",
                                 "below.FixedUpdate", "hidden.Update", "below.Update"));

    log.clear();
    // The root has no probe of its own; the switch travels down through it to both descendants.
    root.SetActive(false);
    root.SetActive(true);
    scene.Frame(0.0f);
    EXPECT_THAT(log, ElementsAre("hidden.OnDisable", "below.OnDisable", "hidden.OnEnable",
                                 "below.OnEnable", "hidden.Update", "below.Update"))
        << "Awake and Start run once only";
}

TEST(Lifecycle, DisabledComponentWakesButWaitsForEnableToStart) {
    Scene scene;
    Log log;
    Probe* probe = nullptr;
    scene.Instantiate(Template{"t", [&](GameObject& r) {
                                   probe = &r.AddComponent<Probe>(log, "p");
                                   // Disabled while the template is still building, so waking
                                   // finds it off: Awake runs because its object is active, but
                                   // OnEnable and Start wait.
                                   probe->SetEnabled(false);
                               }});
    EXPECT_THAT(log, ElementsAre("p.Awake"));
    scene.Frame(STEP);
    EXPECT_THAT(log, ElementsAre("p.Awake"));
    EXPECT_FALSE(probe->started());

    probe->SetEnabled(true);
    // OnEnable came from SetEnabled itself; the Start still owed is made up at the beginning of
    // this frame.
    scene.Frame(STEP);
    probe->SetEnabled(false);
    probe->SetEnabled(false);  // no second OnDisable
    scene.Frame(STEP);
    // The log is never cleared in this test, so this is the full history and shows that the last
    // frame added nothing.
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
                                 "p.OnDisable"));
}

TEST(Lifecycle, AddComponentWakesAtOnceOnlyOnALiveObject) {
    Scene scene;
    Log log;
    GameObject& live = scene.CreateObject("live");
    live.AddComponent<Probe>(log, "live");
    EXPECT_THAT(log, ElementsAre("live.Awake", "live.OnEnable"));

    log.clear();
    GameObject& off = scene.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Probe>(log, "off");
    EXPECT_THAT(log, IsEmpty());
    // The Awake that AddComponent held back is delivered by this call.
    off.SetActive(true);
    EXPECT_THAT(log, ElementsAre("off.Awake", "off.OnEnable"));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
    Scene scene;
    Log log;
    GameObject& shelf = scene.CreateObject("shelf");
    shelf.SetActive(false);
    GameObject& item = scene.CreateObject("item");
    item.AddComponent<Probe>(log, "item");
    log.clear();

    // A new parent changes the active state at once: the item goes off under the inactive shelf
    // and gets OnDisable inside SetParent.
    item.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(item.activeInHierarchy());
    // With no parent, only the item's own switch counts, and that was never turned off. It is
    // enabled again without a second Awake.
    item.transform().SetParent(nullptr);
    EXPECT_TRUE(item.activeInHierarchy());
    EXPECT_THAT(log, ElementsAre("item.OnDisable", "item.OnEnable"));
}

TEST(Lifecycle, AwakeThatSwitchesItsObjectOffLeavesTheRestAsleep) {
    Scene scene;
    Log log;
    GameObject& o = scene.Instantiate(
        Template{"t", [&](GameObject& r) {
                     r.AddComponent<Probe>(log, "first", [](Probe& self, const std::string& cb) {
                         // The switch-off happens in the middle of waking: this probe gets neither
                         // OnEnable nor OnDisable, and the second is not woken at all.
                         if (cb == "Awake") self.gameObject().SetActive(false);
                     });
                     r.AddComponent<Probe>(log, "second");
                 }});
    EXPECT_THAT(log, ElementsAre("first.Awake"));
    log.clear();
    o.SetActive(true);
    // Each probe gets only what it still lacks. The first has had its Awake and gets OnEnable
    // alone, while the second gets both.
    EXPECT_THAT(log, ElementsAre("first.OnEnable", "second.Awake", "second.OnEnable"));
}

}  // namespace
}  // namespace tt::test
