// AudioListener: the ears of the scene, on the camera the player looks through. The most
// recently enabled live one hears; without one the listener stands at the origin looking
// along +z.
#pragma once

#include "platform/engine/Component.h"

namespace tt {

class Audio;

class AudioListener : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

  private:
    friend class Audio;
    Audio* audio_ = nullptr;
};

}  // namespace tt
