/*
 * Turns window focus and app background events into at most one pending pause of the audio, with a
 * listener that drops repeats.
 */
#include "app/AudioFocus.h"

#include <SDL.h>

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"

namespace tt {

void PauseAudioWithoutFocus(Input& input, Audio& audio) {
    // Focus and background come in pairs that may repeat; one pause is held at most.
    auto held = std::make_shared<bool>(false);
    // The flag is shared through the heap because the listener outlives this call; audio is held
    // by reference, so it must live while events arrive.
    auto hold = [&audio, held](bool on) {
        if (on == *held) return;
        *held = on;
        on ? audio.PauseAll() : audio.ResumeAll();
    };
    input.AddListener([hold](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) hold(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) hold(false);
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
            hold(true);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            hold(false);
        }
    });
}

}  // namespace tt
