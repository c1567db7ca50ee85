/*
 * Runs the life of scene objects and components: creating, waking, starting, stepping, updating
 * and freeing them. Objects are owned through the tree, by roots_ or by their parent, while
 * objects_ and components_ are flat lists in creation order that Find and the frame loops walk.
 * Objects created within one build wake together in EndBuild, and changes of activity pass through
 * RefreshActive to SetLive, which queues a first Start. Destruction has two phases: flags and
 * callbacks run at once, and memory goes in FlushDestroyed. That call renumbers the flat lists, so
 * it must not run while a loop is walking them.
 */
#include "platform/engine/Scene.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tt {

// [SECTION] Component

Transform& Component::transform() const {
    // Attach sets owner_ after the component is constructed, so a component's constructor cannot
    // rely on this.
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

// Reached when a component does not override FixedUpdate, or when an override calls it. The mark
// makes RunFixedStep skip the component from then on, so an empty callback costs one virtual call
// in total.
void Component::FixedUpdate() {
    no_fixed_update_ = true;
    if (scene_index_ >= 0) owner_->scene().calls_[scene_index_] |= Scene::NO_FIXED_UPDATE;
}

void Component::Update() {
    no_update_ = true;
    if (scene_index_ >= 0) owner_->scene().calls_[scene_index_] |= Scene::NO_UPDATE;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

// Under an inactive object only the flag changes; RunActivation reads it when the object becomes
// active.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (destroyed_ || !owner_->activeInHierarchy()) return;
    owner_->scene().SetLive(*this, on);
}

// [SECTION] GameObject

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Owner and registration come before Awake, so that Awake can use the object and the scene's
// searches find the component. On an inactive object Awake waits for RunActivation.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.Register(ref);
    if (active_in_hierarchy_ && !destroyed_) {
        ref.awoken_ = true;
        ref.Awake();
        // Awake may have disabled or destroyed the component or switched its object off, so each
        // flag is read again.
        if (ref.enabled_ && !ref.destroyed_ && active_in_hierarchy_) scene_.SetLive(ref, true);
    }
}

void GameObject::SetActive(bool on) {
    if (active_self_ == on || destroyed_) return;
    active_self_ = on;
    // During a build only the wish is recorded; EndBuild applies it to the whole tree.
    if (!built_) return;
    Transform* p = transform_.parent();
    scene_.RefreshActive(*this, p ? p->gameObject().activeInHierarchy() : true);
}

// [SECTION] Scene: objects

Scene::Scene() = default;

Scene::~Scene() {
    // Free the tree before the services that components may still point at.
    roots_.clear();
    // Clearing both here, rather than leaving it to member destruction, also keeps the flat lists
    // alive while component destructors run.
    services_.clear();
}

void Scene::Register(GameObject& object) {
    object.scene_index_ = static_cast<int>(objects_.size());
    objects_.push_back(&object);
}

// scene_index_ is the position in both components_ and calls_, so the two lists must grow and
// shrink together.
void Scene::Register(Component& component) {
    component.scene_index_ = static_cast<int>(components_.size());
    components_.push_back(&component);
    calls_.push_back(CallsOf(component));
    ++component_count_;
}

// The loops mask this byte and compare it with LIVE. A live component without Update gives 1 | 4 =
// 5: RunUpdate masks with 5, gets 5 and skips it, while RunFixedStep masks with 3, gets 1 and
// calls it.
std::uint8_t Scene::CallsOf(const Component& c) {
    return (c.live_ ? LIVE : 0) | (c.no_fixed_update_ ? NO_FIXED_UPDATE : 0) |
           (c.no_update_ ? NO_UPDATE : 0);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    Register(object);
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        parent->gameObject().owned_children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    // An object made during a build stays unbuilt, and MarkActive passes over it, until the
    // outermost build ends.
    if (build_depth_ > 0) {
        object.built_ = false;
        building_.push_back(&object);
    } else {
        object.active_in_hierarchy_ =
            object.active_self_ && (!parent || parent->gameObject().activeInHierarchy());
    }
    return object;
}

GameObject& Scene::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    ++build_depth_;
    GameObject& root = CreateObject(t.name, parent);
    if (t.build) t.build(root);
    // Placed after the build, so this overrides a position the template gave the root, and before
    // waking, so Awake already sees the final place.
    root.transform_.SetPosition(position);
    root.transform_.SetRotation(rotation);
    // Only the outermost build wakes anything. A template instantiated inside another one returns
    // its root still asleep.
    if (--build_depth_ == 0) EndBuild();
    return root;
}

GameObject& Scene::Instantiate(const Template& t, Transform* parent) {
    ++build_depth_;
    GameObject& root = CreateObject(t.name, parent);
    if (t.build) t.build(root);
    if (--build_depth_ == 0) EndBuild();
    return root;
}

void Scene::Load(const std::function<void()>& fn) {
    ++build_depth_;
    fn();
    if (--build_depth_ == 0) EndBuild();
}

void Scene::EndBuild() {
    std::vector<GameObject*> built;
    // Taken out first, because callbacks below may start builds of their own, which fill building_
    // again.
    built.swap(building_);
    // A top is an object whose parent is not part of this build (every object still building
    // belongs to it). Waking each top wakes its subtree, parents before children.
    std::vector<GameObject*> tops;
    for (GameObject* o : built) {
        Transform* p = o->transform_.parent();
        // With A created under an existing P and B under A, A is a top because P is built, and B
        // is not because A is still unbuilt. This is why built_ changes only after the search.
        if (!p || p->gameObject().built_) tops.push_back(o);
    }
    for (GameObject* o : built) o->built_ = true;
    for (GameObject* o : tops) {
        // A callback from an earlier top may have destroyed this one.
        if (o->destroyed_) continue;
        Transform* p = o->transform_.parent();
        RefreshActive(*o, p ? p->gameObject().activeInHierarchy() : true);
    }
}

void Scene::RefreshActive(GameObject& object, bool parentActive) {
    // Every flag of the subtree changes first, so that a callback sees the whole tree in its
    // new state (a parent's Awake finds its children active); then callbacks run, parents
    // before children.
    std::vector<GameObject*> touched;
    MarkActive(object, parentActive, touched);
    for (GameObject* o : touched) RunActivation(*o);
}

// Objects that were active and stay active are listed too. That is harmless: RunActivation wakes a
// component once, and SetLive ignores a state that is already set.
void Scene::MarkActive(GameObject& object, bool parentActive, std::vector<GameObject*>& touched) {
    if (object.destroyed_ || !object.built_) return;
    bool now = parentActive && object.active_self_;
    if (!now && !object.active_in_hierarchy_) return;  // an inactive subtree stays inactive
    object.active_in_hierarchy_ = now;
    touched.push_back(&object);
    for (Transform* t : object.transform_.children_) MarkActive(t->gameObject(), now, touched);
}

void Scene::RunActivation(GameObject& object) {
    // By index: a callback may add components to this object. A callback may also switch the
    // object off or destroy it, so its state is read afresh for every component.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.destroyed_) return;
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        if (object.active_in_hierarchy_) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.destroyed_ && object.active_in_hierarchy_) SetLive(c, true);
        } else {
            SetLive(c, false);
        }
    }
}

// The one place where live_ changes. The flag and its byte in calls_ are set before the callback,
// so a callback that switches the component again starts from a consistent state.
void Scene::SetLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    if (c.scene_index_ >= 0) calls_[c.scene_index_] = CallsOf(c);
    if (live) {
        c.OnEnable();
        // Start runs once in a component's life, and start_queued_ keeps one that is toggled
        // several times before RunStarts from being queued twice.
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            pending_start_.emplace_back(&c);
        }
    } else {
        c.OnDisable();
    }
}

// The owning pointer is moved out before its slot is erased; otherwise erasing would free the
// object. The new parent must lie outside the object's own subtree, since ownership follows the
// tree.
void Scene::Reparent(GameObject& object, Transform* parent) {
    Transform& t = object.transform_;
    std::unique_ptr<GameObject> owned;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        auto& owners = t.parent_->gameObject().owned_children_;
        auto it =
            std::find_if(owners.begin(), owners.end(), [&](auto& p) { return p.get() == &object; });
        owned = std::move(*it);
        owners.erase(it);
    } else {
        auto it =
            std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &object; });
        owned = std::move(*it);
        roots_.erase(it);
    }
    t.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&t);
        parent->gameObject().owned_children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    if (object.built_)
        RefreshActive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

int Scene::RootIndex(const GameObject& object) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == &object) return static_cast<int>(i);
    return -1;
}

void Scene::SetRootIndex(GameObject& object, int index) {
    int from = RootIndex(object);
    if (from < 0) return;
    auto owned = std::move(roots_[from]);
    roots_.erase(roots_.begin() + from);
    // Clamped after the removal, so index is the final position. Moving A to 2 in A, B, C leaves
    // B, C, then gives B, C, A; a larger index gives the same.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(owned));
}

// With duplicate names the oldest object wins. Entries can be null while FlushDestroyed is freeing
// objects.
GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* o : objects_)
        if (o && !o->destroyed_ && o->name_ == name) return o;
    return nullptr;
}

// [SECTION] Scene: destruction

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // The whole subtree is marked here, but only its top is queued, since freeing the top frees
    // the rest.
    DestroyTree(*object);
    destroy_objects_.push_back(object);
}

void Scene::DestroyTree(GameObject& object) {
    // Marked first so that callbacks below see it missing; walked by index because OnDisable
    // or OnDestroy may add components or children, which are destroyed with it.
    object.destroyed_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        DestroyComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_.children_.size(); ++i)
        DestroyTree(object.transform_.children_[i]->gameObject());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponent(*component);
    destroy_components_.push_back(component);
}

// destroyed_ is set last, so a Ref to the component still works inside its own OnDisable and
// OnDestroy. A component that never had Awake gets no OnDestroy.
void Scene::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    SetLive(c, false);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
}

void Scene::FlushDestroyed() {
    if (destroy_objects_.empty() && destroy_components_.empty()) return;
    // Clears the flat-list slots of a whole subtree before it is freed. The lambda receives itself
    // as an argument in order to recurse.
    auto forget = [&](GameObject& o, auto& self) -> void {
        for (auto& c : o.components_) {
            components_[c->scene_index_] = nullptr;
            --component_count_;
        }
        objects_[o.scene_index_] = nullptr;
        for (Transform* t : o.transform_.children_) self(t->gameObject(), self);
    };
    // Components go before objects because this loop reads the owner, which must still be in
    // memory. Swapping out a batch lets destructors queue more work.
    while (!destroy_components_.empty()) {
        std::vector<Component*> batch;
        batch.swap(destroy_components_);
        for (Component* c : batch) {
            if (c->owner_->destroyed_) continue;  // freed with its object below
            components_[c->scene_index_] = nullptr;
            --component_count_;
            auto& v = c->owner_->components_;
            v.erase(std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }));
        }
    }
    while (!destroy_objects_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroy_objects_);
        for (GameObject* o : batch) {
            // An ancestor in the same batch frees it; skip to avoid a double free.
            bool ancestorQueued = false;
            for (Transform* p = o->transform_.parent_; p; p = p->parent_)
                if (std::find(batch.begin(), batch.end(), &p->gameObject()) != batch.end())
                    ancestorQueued = true;
            if (ancestorQueued) continue;
            forget(*o, forget);
            Transform* parent = o->transform_.parent_;
            if (parent) {
                auto& siblings = parent->children_;
                siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform_));
                auto& owners = parent->gameObject().owned_children_;
                owners.erase(std::find_if(owners.begin(), owners.end(),
                                          [&](auto& p) { return p.get() == o; }));
            } else {
                roots_.erase(std::find_if(roots_.begin(), roots_.end(),
                                          [&](auto& p) { return p.get() == o; }));
            }
        }
    }
    // Compact the flat lists, keeping creation order, and renumber.
    std::erase(components_, nullptr);
    // Removing B from A, B, C moves C from index 2 to 1, so every index and every byte of calls_
    // is written anew.
    calls_.resize(components_.size());
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->scene_index_ = static_cast<int>(i);
        calls_[i] = CallsOf(*components_[i]);
    }
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->scene_index_ = static_cast<int>(i);
}

// [SECTION] Scene: the frame

void Scene::RunStarts() {
    // Components that become live inside a Start start in the same pass.
    while (!pending_start_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pending_start_);
        // A component destroyed since it was queued may be freed: drop it before sorting reads it.
        std::erase_if(batch, [](const Ref<Component>& r) { return !r; });
        // Lower executionOrder starts first, and equal values keep the order in which they were
        // queued. The order holds within one batch only: a component enabled by a Start waits for
        // the next batch, however low its value.
        std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            return a.Raw()->executionOrder < b.Raw()->executionOrder;
        });
        for (auto& ref : batch) {
            // An earlier Start in this batch may have destroyed it.
            Component* c = ref.Get();
            if (!c) continue;
            c->start_queued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // requeued on next enable
            // Set before the call, so that a component switched off and on inside its own Start is
            // not queued again.
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunFixedStep() {
    time.inFixedStep = true;
    float saved = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;
    // The count is fixed up front: components added by a callback wait for the next pass. Access
    // by index stays valid when the list grows.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // After a component that is not due, the next eight are tested together. From i = 0, if 1
        // to 8 are not due either, i becomes 8 and the loop's own increment goes on to 9.
        if ((calls_[i] & (LIVE | NO_FIXED_UPDATE)) != LIVE) {
            while (NoneOfEight(i + 1, n, NO_FIXED_UPDATE)) i += 8;
            continue;
        }
        Component* c = components_[i];
        // The byte only filters. A live component may still be waiting for its Start, and activity
        // flags change for a whole subtree before the bytes follow.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->FixedUpdate();
    }
    for (auto& s : services_) s->OnFixedStep(time.fixedDeltaTime);
    ++time.fixedStepCount;
    time.deltaTime = saved;
    time.inFixedStep = false;
    // Frees what this step destroyed, before the next step begins.
    FlushDestroyed();
}

// Walks like RunFixedStep but frees nothing: objects destroyed here stay in memory until Frame
// flushes them after drawing.
void Scene::RunUpdate() {
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if ((calls_[i] & (LIVE | NO_UPDATE)) != LIVE) {
            while (NoneOfEight(i + 1, n, NO_UPDATE)) i += 8;
            continue;
        }
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

// Frame iterates over services_ while calling hooks, and adding to the vector could invalidate
// that iteration, so the program stops instead.
void Scene::ServiceAddedDuringFrame() {
    Log("ENGINE", "a service was added during a frame");
    std::abort();
}

void Scene::Frame(float realDeltaTime) {
    in_frame_ = true;
    ++time.frameCount;
    time.unscaledDeltaTime = realDeltaTime;
    time.unscaledTime += realDeltaTime;
    queue.Drain();
    for (auto& s : services_) s->OnFrameBegin();
    // Starts what was created since the last frame, so it can take part in the first fixed step.
    // The second call below does the same for objects created in the steps, ahead of Update.
    RunStarts();

    // Fixed steps of scaled time; none while the time scale is 0. A slow frame runs at most
    // five steps, so the game slows down rather than spiralling.
    constexpr int MAX_STEPS = 5;
    float scaled = realDeltaTime * time.timeScale;
    if (time.timeScale > 0.0f) {
        // The remainder carries over: with a step of 0.02, a 0.05 s frame runs two steps and
        // leaves 0.01 for the next frame.
        fixed_accumulator_ += scaled;
        int steps = 0;
        // A small tolerance keeps 0.02 s frames at exactly one step despite float rounding.
        while (fixed_accumulator_ + 1e-6 >= time.fixedDeltaTime && steps < MAX_STEPS) {
            fixed_accumulator_ -= time.fixedDeltaTime;
            RunFixedStep();
            ++steps;
            if (time.timeScale <= 0.0f) break;  // a step may pause the game
        }
        // Drops whole steps that were not run but keeps the fraction. At a step of 0.02, a 0.31 s
        // frame runs five steps, leaving 0.21, which is cut to 0.01.
        if (steps == MAX_STEPS)
            fixed_accumulator_ = std::fmod(fixed_accumulator_, time.fixedDeltaTime);
        // The tolerance can take slightly more than was there: 0.0199995 passes as a 0.02 step and
        // leaves a tiny negative value.
        if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
    }

    // Set only now, so the queue, OnFrameBegin and the first RunStarts still see the previous
    // frame's deltaTime. At time scale 0, Update still runs, with a deltaTime of 0.
    time.deltaTime = scaled;
    time.time += scaled;
    RunStarts();
    RunUpdate();
    for (auto& s : services_) s->OnAfterUpdate();
    for (auto& s : services_) s->OnDraw();
    FlushDestroyed();
    for (auto& s : services_) s->OnFrameEnd();
    in_frame_ = false;
}

}  // namespace tt
