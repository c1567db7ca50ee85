/*
 * Registers with the scene's Audio service while enabled; clearing audio_ on disable keeps the
 * destructor from unregistering a second time.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"

namespace tt {

void AudioListener::OnEnable() {
    audio_ = scene().GetService<Audio>();
    if (audio_) audio_->Register(*this);
}

void AudioListener::OnDisable() {
    if (audio_) audio_->Unregister(*this);
    audio_ = nullptr;
}

AudioListener::~AudioListener() {
    if (audio_) audio_->Unregister(*this);
}

}  // namespace tt
