// The sounds made in code: an engine loop repeats at its firing rate (rpm / 120 × cylinders),
// loops join without a seam, one-shots fade out to silence, nothing clips, and the music is a
// stereo loop of more than a minute.
#include <gtest/gtest.h>

#include <string>

#include "content/sounds/CarSounds.h"
#include "content/sounds/MenuMusic.h"
#include "content/sounds/UiSounds.h"
#include "platform/audio/Listening.h"

namespace tt {
namespace {

using listening::Fundamental;
using listening::Rms;

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The jump from the last sample to the first is no bigger than the loop's usual steps.
void ExpectSeamless(const std::vector<float>& s, int channels, const std::string& name) {
    const std::size_t frames = s.size() / channels;
    for (int c = 0; c < channels; ++c) {
        double sum = 0.0;
        for (std::size_t i = 1; i < frames; ++i) {
            const double d = s[i * channels + c] - s[(i - 1) * channels + c];
            sum += d * d;
        }
        const float typical = float(std::sqrt(sum / double(frames - 1)));
        const float seam = std::abs(s[c] - s[(frames - 1) * channels + c]);
        EXPECT_LT(seam, 4.0f * typical + 1e-4f) << name << " channel " << c;
    }
}

TEST(CarSounds, EngineLoopsRepeatAtTheirFiringRateAndJoinWithoutASeam) {
    for (int kind : {0, 5}) {  // a four and the six-cylinder diesel
        const sounds::EngineVoice voice = sounds::CarEngineVoice(kind);
        for (float rpm : sounds::EngineLayerRpms(voice))
            for (bool load : {true, false}) {
                const std::string name = "kind " + std::to_string(kind) + " at " +
                                         std::to_string(int(rpm)) + (load ? " on" : " off");
                const auto loop = sounds::EngineLoop(voice, rpm, load);
                EXPECT_NEAR(double(loop.size()) / sounds::CAR_RATE, sounds::EngineLoopSeconds(rpm),
                            1e-3)
                    << name;
                const float firing = rpm / 120.0f * float(voice.cylinders);
                EXPECT_NEAR(Fundamental(loop, sounds::CAR_RATE), firing, 0.05f * firing) << name;
                EXPECT_LE(Peak(loop), 0.95f) << name;
                ExpectSeamless(loop, 1, name);
            }
    }
}

TEST(CarSounds, EveryOtherSoundIsThereLoopsJoinAndOneShotsFadeOut) {
    for (int i = 0; i < CarSound::COUNT; ++i) {
        const auto id = static_cast<CarSound::Id>(i);
        if (id == CarSound::ENGINE_THROTTLE || id == CarSound::ENGINE_NO_THROTTLE) continue;
        const auto s = sounds::CarSoundSamples(id);
        const std::string name = CarSound::Name(id);
        ASSERT_EQ(s.size(), std::size_t(sounds::SoundSeconds(id) * sounds::CAR_RATE)) << name;
        EXPECT_GT(Rms(s), 0.02f) << name;
        EXPECT_LE(Peak(s), 1.0f) << name;
        if (CarSound::IsOneShot(id))
            EXPECT_LT(Peak({s.end() - 100, s.end()}), 0.01f * Peak(s)) << name << " ends silent";
        else
            ExpectSeamless(s, 1, name);
    }
}

TEST(UiSounds, TheClickIsShortAndTheChimeRingsOut) {
    const auto click = sounds::ButtonClick(), chime = sounds::AchievementChime();
    EXPECT_EQ(click.size(), std::size_t(sounds::BUTTON_CLICK_SECONDS * sounds::UI_RATE));
    // The click's energy is in its first 15 ms.
    const std::size_t early = std::size_t(0.015 * sounds::UI_RATE);
    EXPECT_GT(Rms({click.begin(), click.begin() + long(early)}),
              5.0f * Rms({click.begin() + long(early), click.end()}));
    EXPECT_GT(Peak({chime.begin() + sounds::UI_RATE / 2, chime.begin() + sounds::UI_RATE}), 0.1f)
        << "still ringing half a second on";
    EXPECT_LT(Peak({chime.end() - 100, chime.end()}), 0.01f);
}

TEST(MenuMusic, AStereoLoopOfMoreThanAMinuteWithoutASeam) {
    const auto music = sounds::ComposeMenuMusic();
    ASSERT_EQ(music.size(), std::size_t(2 * sounds::MUSIC_SECONDS * sounds::MUSIC_RATE));
    EXPECT_GE(sounds::MUSIC_SECONDS, 60.0);
    EXPECT_LE(Peak(music), 0.8f);
    ExpectSeamless(music, 2, "music");
    // Never silent for long: every two-second bar has something playing.
    for (int bar = 0; bar < sounds::MUSIC_BARS; ++bar) {
        const auto from = music.begin() + long(bar) * 4 * sounds::MUSIC_RATE;
        EXPECT_GT(Rms({from, from + 4 * sounds::MUSIC_RATE}), 0.05f) << "bar " << bar;
    }
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(sounds::ComposeMenuMusic(stop.get_token()).empty()) << "stops when asked";
}

}  // namespace
}  // namespace tt
