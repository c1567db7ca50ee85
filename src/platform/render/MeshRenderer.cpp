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
    if (renderer_) renderer_->Remove(*this);
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return Bounds{transform().position(), transform().position()};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    if (auto* r = scene().GetService<Renderer>()) r->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (renderer_) renderer_->Remove(*this);
}

}  // namespace tt
