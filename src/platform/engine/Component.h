// Component: behaviour attached to a scene object. The engine calls the virtual callbacks at
// the fixed moments written down in docs/frame-order.md.
#pragma once

#include "platform/engine/Object.h"

namespace tt {

class GameObject;
class Transform;
class Scene;
class Collider;    // platform/physics
struct Collision;  // platform/physics

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);         // OnEnable / OnDisable when live changes
    bool isActiveAndEnabled() const;  // enabled, object active in hierarchy, not destroyed
    bool started() const { return started_; }

    // Lower values start earlier among components that start in the same pass.
    int executionOrder = 0;

    // Callbacks. Creation runs inside Instantiate (or when the object is first switched on);
    // Start on the first frame in which the component is live, before its first step or update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults note that the component has none, so the frame stops calling them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // Visibility reaches the component even while it is disabled.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

  private:
    friend class Scene;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool start_queued_ = false;
    bool no_fixed_update_ = false;
    bool no_update_ = false;
    int scene_index_ = -1;
};

}  // namespace tt
