/*
 * Links a mesh and its materials to the scene's renderer: enabling registers the component,
 * disabling or destroying it unregisters it, and the world bounds used for culling are cached
 * here.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

namespace tt {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)) {
    if (material) materials.push_back(std::move(material));
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::vector<std::shared_ptr<Material>> mats)
    : mesh(std::move(m)), materials(std::move(mats)) {}

MeshRenderer::~MeshRenderer() {
    // The pointer is null after OnDisable or once the renderer itself is gone, so removal runs at
    // most once.
    if (renderer_) renderer_->Remove(*this);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

const Bounds& MeshRenderer::worldBounds() const {
    const std::uint32_t version = transform().worldVersion();
    // One is added to the id so that the key differs from the field's initial 0 and the first call
    // fills the cache.
    const std::uint64_t id = mesh ? mesh->id() + 1 : 1;
    if (version != bounds_version_ || id != bounds_mesh_) {
        world_bounds_ = mesh ? mesh->bounds().Transformed(transform().localToWorldMatrix())
                             : Bounds{transform().position(), transform().position()};
        bounds_version_ = version;
        bounds_mesh_ = id;
    }
    return world_bounds_;
}

void MeshRenderer::OnEnable() {
    if (auto* r = scene().GetService<Renderer>()) r->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (renderer_) renderer_->Remove(*this);
}

}  // namespace tt
