// AudioSource: a component that plays one clip, looping or once, at its volume and pitch.
//
// Play, Pause and Stop take effect on the device at the end of the frame. A paused source
// continues where it stopped; Stop rewinds. Without an audio service or device the source keeps
// the same state and clock, so the game behaves the same headless. PlayOneShot plays another
// clip over it, once, at the source's volume times a scale.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace tt {

class Audio;

class AudioSource : public Component {
  public:
    enum class State { Stopped, Playing, Paused };

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;   // 0..1
    float pitch = 1.0f;    // playback speed; 1 as recorded
    bool spatial = false;  // heard from the object's place; otherwise as is, in both ears

    void Play();   // from the start, or on from where it was paused
    void Pause();  // keeps its place
    void Stop();   // rewinds
    bool isPlaying() const { return state_ == State::Playing; }
    State state() const { return state_; }
    double time() const { return time_; }  // seconds into the clip

    // Plays clip once over this source at volume × volumeScale; nothing without a service.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

  private:
    friend class Audio;
    Audio* audio_ = nullptr;  // the service it is registered with while enabled
    State state_ = State::Stopped;
    double time_ = 0.0;
    // The device's side, kept by the service.
    unsigned al_source_ = 0;
    int restarts_ = 0;  // Play while playing starts again
    int sent_restarts_ = 0;
    State sent_state_ = State::Stopped;
    float sent_gain_ = -1.0f, sent_pitch_ = -1.0f;
    bool sent_loop_ = false;
    std::shared_ptr<AudioClip> sent_clip_;  // attached to the device's source
};

}  // namespace tt
