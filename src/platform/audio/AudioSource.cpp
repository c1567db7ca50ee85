/*
 * Keeps playback as plain state, clock and restart count, which Play, Pause and Stop change
 * without calling the service. Registration follows enabling, and a null audio_ marks a source
 * that is not registered.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"

namespace tt {

void AudioSource::Play() {
    if (state_ == State::Playing) {
        // The state stays Playing, so this count is the only lasting trace of a second Play.
        ++restarts_;  // from the start again
        time_ = 0.0;
    } else if (state_ == State::Stopped) {
        time_ = 0.0;
    }
    state_ = State::Playing;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    // A disabled source has no audio_, so the service is looked up for the one-shot.
    Audio* audio = audio_ ? audio_ : scene().GetService<Audio>();
    if (audio && oneShot) audio->PlayOneShot(std::move(oneShot), volume * volumeScale);
}

void AudioSource::OnEnable() {
    audio_ = scene().GetService<Audio>();
    if (audio_) audio_->Register(*this);
}

// A source switched off falls silent and rewinds.
void AudioSource::OnDisable() {
    Stop();
    if (audio_) audio_->Unregister(*this);
    audio_ = nullptr;
}

void AudioSource::OnDestroy() {
    if (audio_) audio_->Unregister(*this);
    audio_ = nullptr;
}

AudioSource::~AudioSource() {
    if (audio_) audio_->Unregister(*this);
}

}  // namespace tt
