// Listens to the real game through OpenAL Soft's loopback device, which mixes exactly the
// frames the test runs: the menu greets with its music, the click and the chime sound, driving
// pauses the music, a sound volume of 0 records silence, and the engine's note climbs with its
// revs the way a four-cylinder's firing rate does. Frames advance the game's clock by a fixed
// step and each renders its own stretch of samples, so nothing hangs on the machine's speed;
// the test drives through the phone controls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Scene.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Listening.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarSound.h"

namespace tt {
namespace {

using listening::Fundamental;
using listening::Rms;

constexpr int RATE = 44100;
constexpr float FRAME = 0.02f;                           // seconds of game time a frame
constexpr int FRAME_SAMPLES = int(RATE * FRAME + 0.5f);  // stereo frames mixed a frame

struct Span {
    double from, to;  // seconds of the recording
};

// Mono samples of a span of the recording, less the writer's latency at both ends.
std::vector<float> Mono(const WavData& wav, Span span, double margin = 0.15) {
    const int ch = wav.format.channels;
    const auto first = std::size_t(std::max(0.0, span.from + margin) * wav.format.sampleRate);
    const auto last = std::min(
        wav.frames(), std::size_t(std::max(0.0, span.to - margin) * wav.format.sampleRate));
    std::vector<float> out;
    for (std::size_t i = first; i < last; ++i) {
        float s = 0.0f;
        for (int c = 0; c < ch; ++c) s += wav.samples[i * ch + c];
        out.push_back(s / float(ch));
    }
    return out;
}

// Seconds into the recording of the first sound after `from`, out of digital silence.
double Onset(const WavData& wav, double from) {
    for (std::size_t i = std::size_t(from * wav.format.sampleRate) * wav.format.channels;
         i < wav.samples.size(); ++i)
        if (std::abs(wav.samples[i]) > 1e-3f)
            return double(i / wav.format.channels) / wav.format.sampleRate;
    return -1.0;
}

struct Game {
    Scene scene;
    Audio& audio;
    GameSceneRefs refs;
    WavData heard{.format = {.sampleRate = RATE, .channels = 2}, .samples = {}};
    Game()
        : audio((scene.AddService<PrefsStore>(), scene.AddService<PhysicsWorld>(scene),
                 scene.AddService<Input>(
                     InputOptions{.devices = false, .pumpEvents = false, .mobile = true}),
                 scene.AddService<UiSystem>(scene),
                 scene.AddService<Audio>(scene, AudioOptions{.loopbackRate = RATE}))) {
        refs = BuildGameScene(scene);
        audio.WaitForClips();  // the music and the car, made on the worker
    }
    double Now() const { return double(heard.frames()) / RATE; }  // seconds of the recording
    // Frames for `seconds` of game time, each mixed as it ends; each may look at the game.
    template <class Look>
    Span Run(double seconds, Look look) {
        const double from = Now();
        while (Now() + 1e-9 < from + seconds) {
            scene.Frame(FRAME);
            const std::vector<float> mixed = audio.Render(FRAME_SAMPLES);
            if (mixed.size() != std::size_t(FRAME_SAMPLES) * 2) {
                ADD_FAILURE() << "the loopback device mixed nothing";
                break;
            }
            heard.samples.insert(heard.samples.end(), mixed.begin(), mixed.end());
            look(Now());
        }
        return {from, Now()};
    }
    Span Run(double seconds) {
        return Run(seconds, [](double) {});
    }
};

TEST(Capture, MenuMusicClickAndChimeThenSilenceAtSoundZeroThenTheEngineClimbsWithItsRevs) {
    struct Rev {
        double at;
        float rpm;
    };
    std::vector<Rev> revs;
    Span menu{}, hush{}, click{}, chime{}, silent{}, idle{}, drive{};
    Game game;
    ASSERT_TRUE(game.audio.hasDevice()) << "no loopback device";
    {
        ManagerMenu& m = *game.refs.manager_menu;
        ManagerPrefs& prefs = *game.refs.manager_prefs;
        menu = game.Run(0.7);
        EXPECT_TRUE(m.isMusicPlaying());

        // The music off, then the click and the chime on their own.
        prefs.SetMusic(0.0f);
        m.PlayMusic();
        hush = game.Run(0.3);
        m.PlayClick();
        click = game.Run(0.3);
        m.gameObject().GetComponent<AudioSource>()->PlayOneShot(m.sound_achievement, 1.0f);
        chime = game.Run(1.9);

        prefs.SetSound(0.0f);
        prefs.SetAuto(Constants::Auto::LADA_2107, 0);
        m.OnClickTimeOk();
        EXPECT_FALSE(m.isMusicPlaying()) << "paused while driving";
        silent = game.Run(0.5);

        prefs.SetSound(1.0f);
        m.PlayGame();  // the car's own volumes again
        CarSound& sound = *game.refs.game_level->unit_auto->GetComponent<CarSound>();
        auto record = [&](double at) { revs.push_back({at, sound.rpm()}); };
        idle = game.Run(0.6, record);
        m.input_gear_up = true;  // into first
        m.OnPointerDownGameThrottle();
        drive = game.Run(2.0, record);
    }

    // With TT_CAPTURE_KEEP set to a folder the recording is kept there, to listen to.
    const WavData* wav = &game.heard;
    if (const char* keep = std::getenv("TT_CAPTURE_KEEP"))
        WriteWav((std::filesystem::path(keep) / "capture.wav").string(),
                 AudioClip("capture", wav->format, wav->samples));
    const int rate = wav->format.sampleRate;
    if (std::getenv("TT_CAPTURE_DEBUG")) {
        std::printf("frames %zu rate %d ch %d menu %.2f-%.2f silent %.2f-%.2f drive %.2f-%.2f\n",
                    wav->frames(), rate, wav->format.channels, menu.from, menu.to, silent.from,
                    silent.to, drive.from, drive.to);
        for (double t = 0; t + 0.5 < double(wav->frames()) / rate; t += 0.5)
            std::printf("%.1f %.4f\n", t, Rms(Mono(*wav, {t, t + 0.5}, 0)));
    }
    // The click starts out of digital silence within a frame or two of its call: the
    // recording keeps the game's clock.
    const double shift = Onset(*wav, hush.from + 0.2) - click.from;
    ASSERT_NEAR(shift, 0.0, 2 * FRAME) << "the click was not heard";
    auto heard = [&](Span s, double margin = 0.15) {
        return Mono(*wav, {s.from + shift, s.to + shift}, margin);
    };
    EXPECT_GT(Rms(heard({menu.from + 0.3, menu.to})), 0.02f) << "the menu music";
    EXPECT_LT(Rms(heard(hush)), 1e-4f) << "the music paused at volume 0";
    const float clickLevel = Rms(heard({click.from, click.from + 0.1}, 0.0));
    EXPECT_GT(clickLevel, 1e-3f) << "the click";
    EXPECT_LT(Rms(heard({click.from + 0.1, click.to - 0.08}, 0.0)), 0.01f * clickLevel)
        << "and it is short";
    EXPECT_GT(Rms(heard({chime.from + 0.3, chime.from + 1.0}, 0.0)), 0.01f) << "the chime rings";
    EXPECT_LT(Rms(heard(silent)), 1e-4f) << "music paused, car at volume 0";

    // Windows of 0.2 s through idling and the drive: the measured rate follows rpm / 30.
    int near = 0, windows = 0;
    float first = 0.0f, last = 0.0f;
    for (const Span& part : {idle, drive})
        for (double at = part.from + 0.2; at + 0.2 < part.to - 0.1; at += 0.2) {
            float rpm = 0.0f;
            int count = 0;
            for (const Rev& r : revs)
                if (r.at >= at && r.at < at + 0.2) rpm += r.rpm, ++count;
            if (!count) continue;
            rpm /= float(count);
            const float expected = rpm / 120.0f * 4.0f;  // four cylinders
            const float measured = Fundamental(heard({at, at + 0.2}, 0.0), rate);
            ++windows;
            if (std::abs(measured - expected) < 0.15f * expected) ++near;
            if (!first) first = measured;
            last = measured;
            std::printf("%.2fs rpm %5.0f expected %5.1f Hz measured %5.1f Hz\n", at, rpm, expected,
                        measured);
        }
    ASSERT_GE(windows, 8);
    EXPECT_GE(near, windows * 3 / 4);
    EXPECT_GT(last, 2.0f * first) << "the note climbs from idle to high revs";
}

}  // namespace
}  // namespace tt
