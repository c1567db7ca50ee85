// MeshRenderer: shows a mesh with one material per sub-mesh. The renderer tracks every live
// MeshRenderer, culls it against the cameras on the CPU and tells the components of its object
// when it becomes visible or invisible (also the disabled ones, and also headless).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tt {

class Renderer;

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    // One per sub-mesh; the last one serves sub-meshes beyond the list.
    std::vector<std::shared_ptr<Material>> materials;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> m);  // replaces the first material

    // Visible to at least one camera, as of the last visibility pass.
    bool isVisible() const { return visible_; }
    // The mesh bounds in world space; cached until the transform or the mesh changes.
    const Bounds& worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    mutable Bounds world_bounds_;
    mutable std::uint64_t bounds_mesh_ = 0;  // the mesh's id; 0 before the first
    mutable std::uint32_t bounds_version_ = 0;
    bool visible_ = false;
    int slot_ = -1;  // index in the renderer's list
};

}  // namespace tt
