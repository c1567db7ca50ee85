// Service: an engine subsystem (physics, renderer, input, UI, audio, ...) owned by the scene.
// The loop calls its hooks at fixed points of every frame, in the order services were added.
#pragma once

namespace tt {

class GameObject;

class Service {
  public:
    virtual ~Service() = default;
    virtual void OnFrameBegin() {}             // after the main-thread queue: read input
    virtual void OnFixedStep(float /*dt*/) {}  // after every component's FixedUpdate
    virtual void OnAfterUpdate() {}            // after Update: visibility and the like
    virtual void OnDraw() {}                   // cameras by depth, then UI, then overlays
    virtual void OnFrameEnd() {}               // after pending destroys are flushed
};

}  // namespace tt
