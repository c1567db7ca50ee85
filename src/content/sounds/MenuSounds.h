// MenuSounds: the menu's clips: the click, the achievement chime and the music. Made on the
// audio service's worker, so the first frame does not wait for them; without a service they
// are silent clips of their lengths, so the music's clock still runs.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace tt {

class Audio;

namespace sounds {

struct MenuSounds {
    std::shared_ptr<AudioClip> button, achievement, music;
};

MenuSounds MakeMenuSounds(Audio* audio);

}  // namespace sounds
}  // namespace tt
