// Scene: owns every scene object, the engine's services, time, random and the main-thread
// queue, and runs the frame. The frame order is written down in docs/frame-order.md.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Random.h"
#include "platform/engine/Service.h"
#include "platform/engine/Time.h"

namespace tt {

// A template builds an object tree under the root it is given; Instantiate places it.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Time time;
    Random random;
    MainThreadQueue queue;

    // Creates an empty object. Inside a template build or Load it wakes with the whole build;
    // otherwise at once.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the template, places it at the world position and rotation, parents it and runs
    // the creation callbacks of the live part of the tree before returning.
    GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    // Runs fn as one build: objects it creates wake together when it returns.
    void Load(const std::function<void()>& fn);

    // Destroyed at once for every test (Ref, Find, liveness); freed at the end of the step or
    // frame. OnDisable and OnDestroy run now.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    GameObject* Find(std::string_view name) const;  // any object not destroyed, on or off
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    }
    const std::vector<GameObject*>& objects() const { return objects_; }
    std::size_t componentCount() const { return component_count_; }

    // Services. The scene owns them; hooks run in the order they were added. They are added
    // between frames only: a frame walks their list.
    template <class S, class... Args>
    S& AddService(Args&&... args) {
        if (in_frame_) ServiceAddedDuringFrame();
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        service_index_[std::type_index(typeid(S))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* GetService() const {
        auto it = service_index_.find(std::type_index(typeid(S)));
        return it == service_index_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Asks the loop to stop after the current frame.
    void RequestQuit() { quit_requested_ = true; }
    bool quitRequested() const { return quit_requested_; }

    // One frame of realDeltaTime seconds (see docs/frame-order.md).
    void Frame(float realDeltaTime);
    // Pieces of the frame, public for tests that need to stop half way.
    void RunStarts();
    void RunFixedStep();
    void RunUpdate();
    void FlushDestroyed();

  private:
    [[noreturn]] static void ServiceAddedDuringFrame();
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void Reparent(GameObject& object, Transform* parent);
    int RootIndex(const GameObject& object) const;
    void SetRootIndex(GameObject& object, int index);
    void Register(GameObject& object);
    void Register(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void MarkActive(GameObject& object, bool parentActive, std::vector<GameObject*>& touched);
    void RunActivation(GameObject& object);
    void SetLive(Component& c, bool live);
    void DestroyTree(GameObject& object);
    void DestroyComponent(Component& c);
    void EndBuild();

    std::vector<std::unique_ptr<Service>> services_;
    bool in_frame_ = false;  // inside Frame: no service may be added
    std::unordered_map<std::type_index, Service*> service_index_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;  // creation order; null once freed until compacted
    // Beside components_, what the frame's loops ask first, so that they touch only the
    // components they call.
    enum Calls : std::uint8_t { LIVE = 1, NO_FIXED_UPDATE = 2, NO_UPDATE = 4 };
    std::vector<std::uint8_t> calls_;
    static std::uint8_t CallsOf(const Component& c);
    // True when none of the eight components from i on is live without the `none` mark
    // (false near the end of the list): most components have no callback of a kind, or are
    // not live, so the frame's loops skip them eight at a time.
    bool NoneOfEight(std::size_t i, std::size_t n, Calls none) const {
        if (i + 8 > n) return false;
        constexpr std::uint64_t EACH = 0x0101010101010101ull;  // bit 0 of every byte
        std::uint64_t w;
        std::memcpy(&w, &calls_[i], sizeof w);
        return (w & EACH & ~(w >> (none == NO_FIXED_UPDATE ? 1 : 2))) == 0;
    }
    std::size_t component_count_ = 0;
    std::vector<Ref<Component>> pending_start_;
    std::vector<GameObject*> destroy_objects_;
    std::vector<Component*> destroy_components_;
    std::vector<GameObject*> building_;
    int build_depth_ = 0;
    double fixed_accumulator_ = 0.0;
    bool quit_requested_ = false;
};

}  // namespace tt
