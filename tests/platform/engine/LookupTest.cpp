// Lookups: by object name, the single component of a type, a component on an object or below.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"

namespace tt::test {
namespace {

// Checks which object or component each kind of lookup returns in one small fixed tree, built anew
// for every test. Half of the tree is switched off and the markers carry numbers, so a result
// shows both whether inactive objects were considered and which match came first. Several tests
// destroy something and look again before any frame runs, because destroyed things must drop out
// at once.
class Base : public Component {};
class Derived : public Base {};

// root
//   a (inactive)      Marker 1
//     a1              Marker 2
//   b                 Marker 3, Marker 4
//     b1              Derived
class LookupScene : public ::testing::Test {
  protected:
    LookupScene()
        : root(scene.CreateObject("root")),
          a(scene.CreateObject("a", &root.transform())),
          a1(scene.CreateObject("a1", &a.transform())),
          b(scene.CreateObject("b", &root.transform())),
          b1(scene.CreateObject("b1", &b.transform())) {
        // Switched off before any marker is added, so Markers 1 and 2 never wake and yet must
        // still be found.
        a.SetActive(false);
        a.AddComponent<Marker>(1);
        a1.AddComponent<Marker>(2);
        b.AddComponent<Marker>(3);
        b.AddComponent<Marker>(4);
        b1.AddComponent<Derived>();
    }
    // Declared ahead of the references, because their initializers create objects in it; their own
    // order sets the creation order.
    Scene scene;
    GameObject& root;
    GameObject& a;
    GameObject& a1;
    GameObject& b;
    GameObject& b1;
};

TEST_F(LookupScene, FindByNameSeesInactiveObjectsButNotDestroyedOnes) {
    EXPECT_EQ(scene.Find("root"), &root);
    EXPECT_EQ(scene.Find("a"), &a);
    EXPECT_EQ(scene.Find("a1"), &a1) << "below an inactive parent";
    EXPECT_EQ(scene.Find("nobody"), nullptr);
    scene.Destroy(&b);
    // No frame has run yet: destroying b hides its descendants from lookup immediately.
    EXPECT_EQ(scene.Find("b1"), nullptr);
    scene.Frame(0.02f);
    EXPECT_EQ(scene.Find("b"), nullptr);
    EXPECT_EQ(scene.Find("a1"), &a1);
}

TEST_F(LookupScene, FindObjectOfTypeFindsTheFirstByCreationAndMatchesBaseTypes) {
    EXPECT_EQ(scene.FindObjectOfType<Marker>()->value, 1) << "inactive objects included";
    // Nothing has exactly the type Base, so the Derived on b1 is what matches.
    EXPECT_EQ(scene.FindObjectOfType<Base>(), b1.GetComponent<Derived>());
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 4u);
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    scene.Destroy(a.GetComponent<Marker>());
    // Marker 1 is skipped without a frame in between, which makes Marker 2 the oldest one left.
    EXPECT_EQ(scene.FindObjectOfType<Marker>()->value, 2);
}

TEST_F(LookupScene, GetComponentReturnsTheFirstLiveMatchOnThatObjectOnly) {
    EXPECT_EQ(b.GetComponent<Marker>()->value, 3);
    // The markers further down do not count here; only the object's own components are searched.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_NE(b1.GetComponent<Base>(), nullptr);
    scene.Destroy(b.GetComponent<Marker>());
    EXPECT_EQ(b.GetComponent<Marker>()->value, 4) << "a destroyed component is skipped at once";
}

TEST_F(LookupScene, GetComponentInChildrenGoesDepthFirstAndSkipsInactiveUnlessAsked) {
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 3);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 1);
    // The starting object is inactive itself, so even its own marker is passed over.
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b.GetComponentInChildren<Marker>()->value, 3) << "the object itself first";
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), b1.GetComponent<Derived>());

    std::vector<Marker*> live, all;
    root.GetComponentsInChildren(live);
    root.GetComponentsInChildren(all, true);
    auto values = [](const std::vector<Marker*>& v) {
        std::vector<int> out;
        for (auto* m : v) out.push_back(m->value);
        return out;
    };
    EXPECT_THAT(values(live), ::testing::ElementsAre(3, 4));
    EXPECT_THAT(values(all), ::testing::ElementsAre(1, 2, 3, 4));

    // Moving b ahead of a changes the answer from 1 to 3, so the walk uses sibling order and not
    // creation order.
    b.transform().SetSiblingIndex(0);  // order follows the siblings
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 3);
}

TEST_F(LookupScene, TransformFindLooksAtDirectChildrenOnly) {
    EXPECT_EQ(root.transform().Find("b"), &b.transform());
    // b1 exists, but as a grandchild it is out of reach of this search.
    EXPECT_EQ(root.transform().Find("b1"), nullptr);
}

}  // namespace
}  // namespace tt::test
