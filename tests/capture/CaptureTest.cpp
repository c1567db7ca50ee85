// Listens to the real game through OpenAL Soft's wave writer: the menu greets with its music,
// the click and the chime sound, driving pauses the music, a sound volume of 0 records
// silence, and the engine's note climbs with
// its revs the way a four-cylinder's firing rate does. The writer mixes in real time, so the
// test plays a few seconds of frames at the pace of a clock, driving through the phone controls.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/Scene.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"
#include "platform/audio/Audio.h"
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

using Clock = std::chrono::steady_clock;
using listening::Fundamental;
using listening::Rms;

// The wave writer, chosen before anything in this process opens a device; one file a process.
std::string WavePath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("tt-capture-" + std::to_string(getpid()) + ".wav"))
                                        .string();
    return path;
}

class WaveWriter : public ::testing::Environment {
  public:
    void SetUp() override {
        const std::string conf = WavePath() + ".conf";
        std::ofstream(conf) << "[general]\nchannels=stereo\nfrequency=44100\nsample-type=int16\n"
                            << "[wave]\nfile=" << WavePath() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove(WavePath());
        std::filesystem::remove(WavePath() + ".conf");
    }
};
const auto* const WAVE_WRITER = ::testing::AddGlobalTestEnvironment(new WaveWriter);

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
    Clock::time_point opened;  // about the writer's first sample
    Game()
        : audio((scene.AddService<PrefsStore>(), scene.AddService<PhysicsWorld>(scene),
                 scene.AddService<Input>(
                     InputOptions{.devices = false, .pumpEvents = false, .mobile = true}),
                 scene.AddService<UiSystem>(scene), scene.AddService<Audio>(scene))) {
        opened = Clock::now();
        refs = BuildGameScene(scene);
        audio.WaitForClips();  // the music and the car, made on the worker
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }
    // Frames at their real pace for `seconds`; each frame may look at the game.
    template <class Look>
    Span Run(double seconds, Look look) {
        const double from = Now();
        auto last = Clock::now();
        while (Now() < from + seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            const auto now = Clock::now();
            scene.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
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
    {
        Game game;
        ASSERT_TRUE(game.audio.hasDevice()) << "the wave writer did not open";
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
    }  // the device closes and the writer finishes its file

    // With TT_CAPTURE_KEEP set to a folder the recording is kept there, to listen to.
    if (const char* keep = std::getenv("TT_CAPTURE_KEEP"))
        std::filesystem::copy_file(WavePath(), std::filesystem::path(keep) / "capture.wav",
                                   std::filesystem::copy_options::overwrite_existing);
    const auto wav = ReadWav(WavePath());
    ASSERT_TRUE(wav) << WavePath();
    const int rate = wav->format.sampleRate;
    if (std::getenv("TT_CAPTURE_DEBUG")) {
        std::printf("frames %zu rate %d ch %d menu %.2f-%.2f silent %.2f-%.2f drive %.2f-%.2f\n",
                    wav->frames(), rate, wav->format.channels, menu.from, menu.to, silent.from,
                    silent.to, drive.from, drive.to);
        for (double t = 0; t + 0.5 < double(wav->frames()) / rate; t += 0.5)
            std::printf("%.1f %.4f\n", t, Rms(Mono(*wav, {t, t + 0.5}, 0)));
    }
    // The click starts out of digital silence: that places the recording on the game's clock
    // (the device's start and its latency included).
    const double shift = Onset(*wav, hush.from + 0.2) - click.from;
    ASSERT_NEAR(shift, 0.0, 0.5) << "the click was not heard";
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
