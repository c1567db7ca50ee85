/*
 * Enabling hands the light to the scene's Renderer, if there is one; disabling and destruction
 * both call Remove while renderer_ is set.
 */
#include "platform/render/Light.h"

#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

namespace tt {

void Light::OnEnable() {
    if (auto* r = scene().GetService<Renderer>()) r->Add(*this);
}

void Light::OnDisable() {
    if (renderer_) renderer_->Remove(*this);
}

Light::~Light() {
    if (renderer_) renderer_->Remove(*this);
}

}  // namespace tt
