// UnitBillboard: turns a roadside board about its vertical axis to face the main camera,
// only while some camera sees it. Hidden, it disables itself and costs nothing per frame;
// the visibility notices reach it even while disabled and switch it back on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tt {

class UnitBillboard : public Component {
  public:
    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    bool isVisible() const { return _is_true; }  // for tests and tools

  private:
    Transform* _transform = nullptr;
    Transform* _camera = nullptr;  // the main camera's, taken on the first frame
    Ref<Component> _camera_ref;    // tells whether that camera still lives
    Vec3 _target{0.0f};
    bool _is_true = false;
};

}  // namespace tt
