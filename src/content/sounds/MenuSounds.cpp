/*
 * Builds the menu's three clips, as plain AudioClips without an audio service or by giving the
 * service a generator for each, with the same name, format and length either way.
 */
#include "content/sounds/MenuSounds.h"

#include "content/sounds/MenuMusic.h"
#include "content/sounds/UiSounds.h"
#include "platform/audio/Audio.h"

namespace tt::sounds {

MenuSounds MakeMenuSounds(Audio* audio, Audio::Making musicWhen) {
    // The generators run at their default rates, so these formats must match them: one channel for
    // the UI sounds, interleaved pairs for the music.
    const ClipFormat ui{UI_RATE, 1}, music{MUSIC_RATE, 2};
    if (!audio)
        return {std::make_shared<AudioClip>("button", ui, BUTTON_CLICK_SECONDS),
                std::make_shared<AudioClip>("achievement", ui, ACHIEVEMENT_CHIME_SECONDS),
                std::make_shared<AudioClip>("music", music, MUSIC_SECONDS)};
    // In this order on the worker: the short ones are ready before the first click.
    MenuSounds s;
    s.button = audio->Generate("button", ui, BUTTON_CLICK_SECONDS,
                               [](std::stop_token) { return ButtonClick(); });
    s.achievement = audio->Generate("achievement", ui, ACHIEVEMENT_CHIME_SECONDS,
                                    [](std::stop_token) { return AchievementChime(); });
    // Only this generator uses its stop token: a stopped ComposeMenuMusic returns an empty vector.
    s.music = audio->Generate(
        "music", music, MUSIC_SECONDS, [](std::stop_token stop) { return ComposeMenuMusic(stop); },
        musicWhen);
    return s;
}

}  // namespace tt::sounds
