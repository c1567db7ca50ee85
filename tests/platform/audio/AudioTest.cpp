// The audio service and its sources, on OpenAL Soft's null device and on no device at all: the same
// states and clocks either way, voices beyond the device's limit, pausing everything, a device that
// is not there, reopening, and clips made on the worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Listening.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Scene.h"

namespace tt {
namespace {

using State = AudioSource::State;

// OpenAL Soft's null device, unless the caller chose another, before any device opens.
class NullDriver : public ::testing::Environment {
  public:
    void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 0); }
};
const auto* const NULL_DRIVER = ::testing::AddGlobalTestEnvironment(new NullDriver);

std::shared_ptr<AudioClip> Tone(double seconds, int rate = 8000) {
    std::vector<float> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.1f * float(i));
    return std::make_shared<AudioClip>("tone", ClipFormat{rate, 1}, s);
}

struct World {
    Scene scene;
    Audio& audio;
    explicit World(AudioOptions options) : audio(scene.AddService<Audio>(scene, options)) {}
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto& s = scene.CreateObject("source").AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
};

AudioOptions WithDevice(bool device) {
    AudioOptions o;
    o.device = device;
    return o;
}

// Play, pause, continue, stop and the end of a clip, alike with and without a device.
TEST(Audio, SourcesPlayPauseContinueAndStopAlikeWithOrWithoutADevice) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "null device" : "no device");
        World w(WithDevice(device));
        ASSERT_EQ(w.audio.hasDevice(), device);
        AudioSource& once = w.Source(Tone(0.5));
        AudioSource& loop = w.Source(Tone(0.5), true);
        once.Play();
        loop.Play();
        w.Frames(4);  // 0.2 s
        EXPECT_TRUE(once.isPlaying());
        if (device) {
            EXPECT_EQ(w.audio.voicesInUse(), 2);
        }
        loop.Pause();
        w.Frames(1);
        const double at = loop.time();
        // Without a device the clock is the frames'; with one, the device's own position.
        if (!device) {
            EXPECT_NEAR(at, 0.2, 1e-3);
        }
        w.Frames(4);
        EXPECT_EQ(loop.state(), State::Paused);
        EXPECT_NEAR(loop.time(), at, 1e-6) << "a paused source keeps its place";
        loop.Play();
        EXPECT_NEAR(loop.time(), at, 1e-6) << "and continues from it";
        if (!device) {
            // The clock alone ends a clip; a device's voice reports it in real time.
            w.Frames(10);
            EXPECT_EQ(once.state(), State::Stopped);
            EXPECT_TRUE(loop.isPlaying()) << "a loop goes round";
            EXPECT_LT(loop.time(), 0.5);
        }
        loop.Stop();
        EXPECT_EQ(loop.time(), 0.0) << "stop rewinds";
        w.Frames(1);
        if (device) {
            EXPECT_LE(w.audio.voicesInUse(), 1);
        }
    }
}

TEST(Audio, MoreSoundsThanVoicesNeverFailAndTheOldestOneShotMakesWay) {
    AudioOptions o;
    o.maxVoices = 4;
    World w(o);
    ASSERT_TRUE(w.audio.hasDevice());
    EXPECT_EQ(w.audio.maxVoices(), 4);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(&w.Source(Tone(2.0), true));
        sources.back()->Play();
    }
    w.Frames(1);
    EXPECT_EQ(w.audio.voicesInUse(), 4);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying()) << "refused voices stay playing";
    // Three voices back: the two waiting sources take theirs first, a one-shot the last, and a
    // second one-shot takes it from the first.
    for (int i = 0; i < 3; ++i) sources[i]->Stop();
    w.Frames(1);
    EXPECT_EQ(w.audio.voicesInUse(), 3);
    auto clip = Tone(1.0);
    w.audio.PlayOneShot(clip, 0.5f);
    w.Frames(1);
    w.audio.PlayOneShot(clip, 0.7f);
    w.Frames(1);
    ASSERT_EQ(w.audio.oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(w.audio.oneShots().front().gain, 0.7f);
    EXPECT_EQ(w.audio.voicesInUse(), 4);
    // Sources that go away give their voices back.
    for (int i = 3; i < 6; ++i) w.scene.Destroy(&sources[i]->gameObject());
    w.Frames(1);
    EXPECT_EQ(w.audio.voicesInUse(), 1) << "the one-shot";
}

TEST(Audio, PauseAllHoldsEveryClockAndNestsWithResumeAll) {
    for (bool device : {false, true}) {
        World w(WithDevice(device));
        AudioSource& music = w.Source(Tone(5.0), true);
        music.Play();
        w.audio.PlayOneShot(Tone(1.0), 1.0f);
        w.Frames(2);
        const double at = music.time();
        w.audio.PauseAll();
        w.audio.PauseAll();  // an advert over a window without focus
        w.Frames(5);
        w.audio.ResumeAll();
        w.Frames(5);
        EXPECT_NEAR(music.time(), at, 1e-6);
        EXPECT_TRUE(w.audio.allPaused());
        EXPECT_TRUE(music.isPlaying()) << "still playing, only held";
        EXPECT_EQ(w.audio.oneShots().size(), 1u);
        w.audio.ResumeAll();
        w.audio.ResumeAll();  // one too many does not unbalance the next pause
        w.Frames(2);
        EXPECT_GT(music.time(), at + 0.05);
        w.audio.PauseAll();
        EXPECT_TRUE(w.audio.allPaused());
    }
}

TEST(Audio, AMissingDeviceIsOneLineAndASilentGame) {
    AudioOptions o;
    o.deviceName = "no such device";
    ::testing::internal::CaptureStderr();
    World w(o);
    AudioSource& s = w.Source(Tone(0.2));
    s.Play();
    w.audio.PlayOneShot(Tone(0.1), 1.0f);
    w.Frames(10);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(w.audio.hasDevice());
    EXPECT_EQ(err.rfind("AUDIO: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(s.state(), State::Stopped) << "it played to its end, silently";
    EXPECT_TRUE(w.audio.oneShots().empty());
}

// A clip the device refuses (here a sample rate of 0) plays as silence; the first refusal is
// said once, however many such clips follow.
TEST(Audio, AClipTheDeviceRefusesIsSaidOnceAndPlaysSilent) {
    World w(WithDevice(true));
    if (!w.audio.hasDevice()) GTEST_SKIP() << "no audio device";
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> samples(800, 0.25f);
        w.audio.PlayOneShot(std::make_shared<AudioClip>("refused", ClipFormat{0, 1}, samples),
                            1.0f);
        w.Frames(2);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("AUDIO: cannot upload a sound", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST(Audio, ReopeningTheDeviceKeepsEverySoundInItsPlace) {
    World w(WithDevice(true));
    AudioSource& playing = w.Source(Tone(5.0), true);
    AudioSource& paused = w.Source(Tone(5.0), true);
    playing.Play();
    paused.Play();
    w.Frames(4);
    paused.Pause();
    w.Frames(1);
    const double at = paused.time();
    ASSERT_TRUE(w.audio.Reopen());
    w.Frames(2);
    EXPECT_TRUE(playing.isPlaying());
    EXPECT_EQ(paused.state(), State::Paused);
    EXPECT_NEAR(paused.time(), at, 1e-6);
    EXPECT_EQ(w.audio.voicesInUse(), 1) << "the playing one has a voice again";
    paused.Play();
    w.Frames(1);
    EXPECT_EQ(w.audio.voicesInUse(), 2);
}

TEST(Audio, GeneratedClipsAreMadeOnTheWorkerOnlyWhenSomeoneCanHear) {
    for (bool device : {false, true}) {
        World w(WithDevice(device));
        int made = 0;
        auto clip = w.audio.Generate("made", {8000, 2}, 0.5, [&made](std::stop_token) {
            ++made;
            return std::vector<float>(8000, 0.25f);  // 0.5 s of stereo
        });
        EXPECT_FALSE(clip->ready());
        EXPECT_DOUBLE_EQ(clip->length(), 0.5) << "known before it is made";
        w.audio.WaitForClips();
        ASSERT_EQ(clip->ready(), device);
        EXPECT_EQ(made, device ? 1 : 0);
        EXPECT_EQ(w.audio.clipsPending(), 0);
        if (device) {
            EXPECT_TRUE(clip->samples().empty()) << "the device holds the only copy";
            EXPECT_EQ(clip->frames(), 4000u);
        }
    }
    EXPECT_EQ(AudioClip::ToPcm16({0.25f, 2.0f}),
              (std::vector<std::int16_t>{std::int16_t(0.25f * 32767 + 0.5f), 32767}));
}

// A clip that lived only on the device is made again for the next one, and plays on it.
TEST(Audio, AGeneratedClipIsMadeAgainForANewDevice) {
    World w(WithDevice(true));
    int made = 0;
    auto clip = w.audio.Generate("again", {8000, 1}, 1.0, [&made](std::stop_token) {
        ++made;
        return std::vector<float>(8000, 0.1f);
    });
    w.audio.WaitForClips();
    AudioSource& s = w.Source(clip, true);
    s.Play();
    w.Frames(2);
    ASSERT_EQ(w.audio.voicesInUse(), 1);
    ASSERT_TRUE(w.audio.Reopen());
    w.audio.WaitForClips();
    w.Frames(2);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(clip->ready());
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(w.audio.voicesInUse(), 1) << "it sounds on the new device";
}

// Music asked for before it is made begins at its beginning once it is there.
TEST(Audio, ASourceWaitsAtTheStartOfAClipStillBeingMade) {
    World w(WithDevice(true));
    std::atomic<bool> go{false};
    auto clip = w.audio.Generate("late", {8000, 1}, 1.0, [&](std::stop_token stop) {
        while (!go && !stop.stop_requested()) std::this_thread::yield();
        return std::vector<float>(8000, 0.1f);
    });
    AudioSource& s = w.Source(clip, true);
    s.Play();
    w.Frames(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    go = true;
    w.audio.WaitForClips();
    w.Frames(2);
    EXPECT_GT(s.time(), 0.0);
    EXPECT_EQ(w.audio.voicesInUse(), 1);
}

// A clip a playing source waits for is made before the ones queued ahead of it.
TEST(Audio, ClipsAPlayingSourceWaitsForAreMadeFirst) {
    World w(WithDevice(true));
    std::atomic<bool> held{false}, go{false};
    std::mutex m;
    std::vector<std::string> order;
    auto make = [&](std::string name, bool hold) {
        return w.audio.Generate(name, {8000, 1}, 1.0, [&, name, hold](std::stop_token stop) {
            held = held || hold;
            while (hold && !go && !stop.stop_requested()) std::this_thread::yield();
            std::lock_guard lock(m);
            order.push_back(name);
            return std::vector<float>(8000, 0.1f);
        });
    };
    make("in hand", true);  // keeps the worker busy while the rest queue up
    make("music", false);
    make("menu click", false);
    auto engine = make("engine", false);
    w.Source(engine, true).Play();
    while (!held) std::this_thread::yield();
    w.Frames(1);
    go = true;
    w.audio.WaitForClips();
    EXPECT_EQ(order, (std::vector<std::string>{"in hand", "engine", "music", "menu click"}));
}

// A clip made when played costs nothing until a source plays it, and is then made and heard.
TEST(Audio, AClipMadeWhenPlayedWaitsForItsSource) {
    World w(WithDevice(true));
    ASSERT_TRUE(w.audio.hasDevice());
    std::atomic<int> made{0};
    auto music = w.audio.Generate(
        "music", {8000, 1}, 1.0,
        [&](std::stop_token) {
            ++made;
            return std::vector<float>(8000, 0.1f);
        },
        Audio::Making::WhenPlayed);
    AudioSource& s = w.Source(music, true);
    w.Frames(3);
    w.audio.WaitForClips();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(music->ready());

    s.Play();
    w.Frames(1);
    w.audio.WaitForClips();
    w.Frames(1);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(music->ready());
    w.Frames(3);
    EXPECT_EQ(made, 1) << "made once";
    EXPECT_GT(s.time(), 0.0) << "and heard";
}

// Closing the game while clips are still being made stops the one in hand and skips the rest.
TEST(Audio, ClosingStopsTheClipBeingMadeAndSkipsTheRest) {
    std::atomic<int> started{0};
    std::atomic<bool> running{false};
    {
        World w(WithDevice(true));
        ASSERT_TRUE(w.audio.hasDevice());
        for (int i = 0; i < 3; ++i)
            w.audio.Generate("slow", {8000, 1}, 1.0, [&](std::stop_token stop) {
                ++started;
                running = true;
                while (!stop.stop_requested()) std::this_thread::yield();
                return std::vector<float>{};
            });
        while (!running) std::this_thread::yield();
    }
    EXPECT_EQ(started, 1);
}

// The header of a finished WAV file, read strictly: the sizes it states must be the file's.
struct WavHeader {
    bool whole = false;  // RIFF and data sizes match the file
    int channels = 0;
    int rate = 0;
    std::size_t dataBytes = 0;
};
WavHeader ReadHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(f[at]) | std::uint32_t(f[at + 1]) << 8 |
               std::uint32_t(f[at + 2]) << 16 | std::uint32_t(f[at + 3]) << 24;
    };
    WavHeader h;
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) || std::memcmp(&f[8], "WAVE", 4))
        return h;
    const bool riffWhole = u32(4) == f.size() - 8;
    for (std::size_t at = 12; at + 8 <= f.size();) {
        const std::size_t size = u32(at + 4);
        if (!std::memcmp(&f[at], "fmt ", 4) && at + 16 <= f.size()) {
            h.channels = f[at + 10] | f[at + 11] << 8;
            h.rate = int(u32(at + 12));
        }
        if (!std::memcmp(&f[at], "data", 4)) {
            h.dataBytes = size;
            h.whole = riffWhole && at + 8 + size == f.size();
            return h;
        }
        at += 8 + size + (size & 1);
    }
    return h;
}

// Waits until the file is at least `bytes` long; false after a generous bound.
bool Grows(const std::string& path, std::uintmax_t bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    while (std::filesystem::file_size(path, ec) < bytes || ec) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Recording what the game plays through OpenAL Soft's wave writer: pausing everything in the
// middle (focus lost, an advert) leaves one whole file, the sound before the pause included.
TEST(Audio, ARecordingAcrossAPauseIsOneWholeFile) {
    const std::string out = ::testing::TempDir() + "tt_recording.wav";
    const std::string conf = ::testing::TempDir() + "tt_recording.conf";
    std::remove(out.c_str());
    std::ofstream(conf) << "[wave]\nfile=" << out << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    std::uintmax_t beforePause = 0;
    {
        World w(WithDevice(true));
        if (!w.audio.hasDevice() || !std::filesystem::exists(out))
            GTEST_SKIP() << "OpenAL has no wave writer here (or chose its driver before this test)";
        AudioSource& music = w.Source(Tone(2.0, 44100), true);
        music.Play();
        w.Frames(1);
        ASSERT_TRUE(Grows(out, 64 * 1024)) << "the writer records";
        beforePause = std::filesystem::file_size(out);
        w.audio.PauseAll();
        w.Frames(1);
        w.audio.ResumeAll();
        w.Frames(1);
        ASSERT_TRUE(Grows(out, beforePause + 64 * 1024)) << "and records on after the pause";
    }
    const WavHeader h = ReadHeader(out);
    EXPECT_TRUE(h.whole) << "the header states the file's own sizes";
    EXPECT_GT(h.channels, 0);
    EXPECT_GT(h.rate, 0);
    EXPECT_GT(h.dataBytes, beforePause + 64 * 1024 - 100) << "nothing before the pause is lost";
    const auto wav = ReadWav(out);
    ASSERT_TRUE(wav);
    // The tone is there from the recording's start.
    const std::size_t frames = std::min<std::size_t>(wav->frames(), 4410);
    std::vector<float> start(wav->samples.begin(),
                             wav->samples.begin() + std::ptrdiff_t(frames * h.channels));
    EXPECT_GT(listening::Rms(start), 0.01f);
    std::remove(out.c_str());
    std::remove(conf.c_str());
}

TEST(WavFile, ClipsGoToFilesAndBack) {
    auto clip = Tone(0.1);
    const std::string path = ::testing::TempDir() + "tone.wav";
    ASSERT_TRUE(WriteWav(path, *clip));
    const auto wav = ReadWav(path);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->format.sampleRate, 8000);
    ASSERT_EQ(wav->frames(), clip->frames());
    EXPECT_NEAR(wav->samples[10], float(clip->samples()[10]) / 32768.0f, 1e-6);
    EXPECT_FALSE(ReadWav(path + ".missing"));
}

}  // namespace
}  // namespace tt
