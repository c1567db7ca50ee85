// Main-texture changes on a car part's renderer.
#pragma once

#include <memory>

#include "platform/engine/GameObject.h"

namespace tt {

class Texture;

// Sets the main texture ("_MainTex") of the first material of the part's renderer. With
// ownCopy the part first gets a material of its own, so that a material that the template
// shares between instances is not painted for every car at once.
void SetMainTexture(const Ref<GameObject>& part, std::shared_ptr<Texture> texture,
                    bool ownCopy = false);

}  // namespace tt
