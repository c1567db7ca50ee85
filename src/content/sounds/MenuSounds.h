// MenuSounds: the menu's clips: the click, the achievement chime and the music. Made on the
// audio service's worker, so the first frame does not wait for them; without a service they
// are silent clips of their lengths, so the music's clock still runs.
#pragma once

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

namespace tt::sounds {

struct MenuSounds {
    std::shared_ptr<AudioClip> button, achievement, music;
};

// `music` says when the music is made: it takes most of a second of a core.
MenuSounds MakeMenuSounds(Audio* audio, Audio::Making music = Audio::Making::AtOnce);

}  // namespace tt::sounds
