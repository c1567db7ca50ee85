// UnitBackground: the distant panorama of levels 2..6 that travels 400 m ahead of the camera
// and rises from a start to an end height as the level advances.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class Camera;
class Mesh;
class Texture;

class UnitBackground : public Component {
  public:
    std::vector<std::shared_ptr<Texture>> texture;  // entry level - 2
    // The parts' meshes for each picture (entry level - 2), made to fit it; none keeps the
    // parts' own meshes.
    std::vector<std::shared_ptr<Mesh>> mesh_a, mesh_b;
    Ref<GameObject> object_a, object_b;

    void Setup(int level, Camera* camera);
    void SetPosition(float value);
    float positionY() const { return _position_y; }

    void Start() override;
    void Update() override;

    static constexpr std::array<float, 9> POSITION_Y_START_ = {0, 0, -9, 0, 0, -2, 0, 0, 0};
    static constexpr std::array<float, 9> POSITION_Y_END_ = {0, 0, 3.2f, 8.9f, 2.9f, 2, 7.9f, 0, 0};
    static constexpr float POSITION_Z_ = 400.0f;

  private:
    Transform* _transform = nullptr;
    Ref<Camera> _target;
    int _distance = 1;
    float _position_y = 0, _position_y_start = 0, _position_y_end = 0, _position_y_delta = 0;
};

}  // namespace tt
