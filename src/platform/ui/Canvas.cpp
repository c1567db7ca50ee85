/*
 * Registers the canvas with the scene's UiSystem while it is enabled; without that service, does
 * nothing.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Scene.h"
#include "platform/ui/UiSystem.h"

namespace tt {

void Canvas::OnEnable() {
    if (auto* ui = scene().GetService<UiSystem>()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = scene().GetService<UiSystem>()) ui->Unregister(this);
}

}  // namespace tt
