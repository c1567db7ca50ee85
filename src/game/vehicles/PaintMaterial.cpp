/*
 * Repaints a part through its renderer's material, and quietly does nothing when the part,
 * renderer or material is missing.
 */
#include "game/vehicles/PaintMaterial.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

void SetMainTexture(const Ref<GameObject>& part, std::shared_ptr<Texture> texture, bool ownCopy) {
    if (!part) return;
    MeshRenderer* renderer = part->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->material()) return;
    // Must come before the texture change, which would otherwise reach every renderer sharing this
    // material.
    if (ownCopy) renderer->SetMaterial(std::make_shared<Material>(*renderer->material()));
    renderer->material()->SetMainTexture(std::move(texture));
}

}  // namespace tt
