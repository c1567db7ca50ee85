// Sound holds while the window is out of focus or the app in the background, once however
// often the events repeat, and comes back with the focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/AudioFocus.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"

namespace tt {
namespace {

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(AudioFocus, SoundHoldsWithoutFocusOrInTheBackgroundAndReturnsWithIt) {
    Scene scene;
    InputOptions io;
    io.devices = false;
    io.pumpEvents = false;
    Input& input = scene.AddService<Input>(io);
    AudioOptions ao;
    ao.device = false;
    Audio& audio = scene.AddService<Audio>(scene, ao);
    PauseAudioWithoutFocus(input, audio);

    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(audio.allPaused());
    audio.PauseAll();  // an advert holds it as well
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(audio.allPaused()) << "the advert still holds it";
    audio.ResumeAll();
    EXPECT_FALSE(audio.allPaused());

    input.HandleEvent(App(SDL_APP_WILLENTERBACKGROUND));
    input.HandleEvent(App(SDL_APP_DIDENTERBACKGROUND));
    EXPECT_TRUE(audio.allPaused());
    input.HandleEvent(App(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(audio.allPaused());
}

}  // namespace
}  // namespace tt
