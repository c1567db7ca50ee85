// Sound work per frame with the thirteen car sounds playing (the car's voices following the
// last step and the service handing them to OpenAL Soft's null device), and what starting a
// one-shot or the music adds to a whole frame, against the frames without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "content/Scene.h"
#include "content/sounds/CarSounds.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarSound.h"

namespace tt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.0f / 60.0f;

// The real game, headless but with a (null) audio device, its clips made.
struct Game {
    Scene scene;
    Audio* audio = nullptr;
    GameSceneRefs refs;
    Game() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        InputOptions input;
        input.devices = false;
        input.pumpEvents = false;
        input.mobile = true;
        scene.AddService<Input>(input);
        scene.AddService<UiSystem>(scene);
        audio = &scene.AddService<Audio>(scene);
        refs = BuildGameScene(scene);
        audio->WaitForClips();
        scene.Frame(FRAME);
    }
    ManagerMenu& menu() { return *refs.manager_menu; }
    // Driving away in first gear at full throttle.
    void Drive() {
        refs.manager_prefs->SetAuto(0, 0);
        menu().OnClickTimeOk();
        menu().input_gear_up = true;
        menu().OnPointerDownGameThrottle();
        for (int i = 0; i < 60; ++i) scene.Frame(FRAME);
    }
    CarSound& car() { return *refs.game_level->unit_auto->GetComponent<CarSound>(); }
};

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The car's part of a frame and the service's, every voice changing (as while accelerating).
void BM_CarSoundsPerFrame(benchmark::State& state) {
    Game game;
    game.Drive();
    CarSound& sound = game.car();
    float wobble = 1.0f;
    for (auto _ : state) {
        game.scene.Frame(FRAME);  // the step moves rpm, speed and the drivers
        wobble = wobble > 0.99f ? 0.98f : 1.0f;
        for (int i = 0; i < CarSound::COUNT; ++i) sound.volume(CarSound::Id(i)) *= wobble;
        const auto from = Clock::now();
        sound.Update();
        game.audio->OnFrameEnd();
        state.SetIterationTime(Seconds(from));
    }
    state.counters["voices"] = game.audio->voicesInUse();
}
BENCHMARK(BM_CarSoundsPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Making one car kind's engine loops, three speeds with and without throttle, as the audio
// worker does while the game starts: the time they take a core away from the rasteriser.
void BM_MakeEngineLoops(benchmark::State& state) {
    const sounds::EngineVoice voice = sounds::CarEngineVoice(int(state.range(0)));
    std::size_t samples = 0;
    for (auto _ : state)
        for (float rpm : sounds::EngineLayerRpms(voice))
            for (bool load : {true, false}) {
                auto loop = sounds::EngineLoop(voice, rpm, load);
                samples += loop.size();
                benchmark::DoNotOptimize(loop.data());
            }
    state.counters["samples"] =
        benchmark::Counter(double(samples), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MakeEngineLoops)->ArgName("kind")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// Frames at the game's pace (the one-shots and the music live in real time on the device):
// every STARTS_EVERY-th frame starts the sound. The counter "ratio" is the median of those
// frames over the median of the others.
constexpr int STARTS_EVERY = 10;
constexpr int PACED_FRAMES = 150;

template <class Start>
void Paced(benchmark::State& state, Game& game, Start start) {
    std::vector<double> plain, started;
    int frame = 0;
    for (auto _ : state) {
        const bool now = ++frame % STARTS_EVERY == 0;
        const auto from = Clock::now();
        if (now) start();
        game.scene.Frame(FRAME);
        const double t = Seconds(from);
        state.SetIterationTime(t);
        (now ? started : plain).push_back(t);
        std::this_thread::sleep_until(from + std::chrono::microseconds(16667));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["plain_us"] = median(plain) * 1e6;
    state.counters["start_us"] = median(started) * 1e6;
    state.counters["ratio"] = median(started) / median(plain);
}

// Driving, with the button click started now and then (the pause menu's release).
void BM_DrivingFrameWithClick(benchmark::State& state) {
    Game game;
    game.Drive();
    Paced(state, game, [&] { game.menu().PlayClick(); });
}
BENCHMARK(BM_DrivingFrameWithClick)
    ->Iterations(PACED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The main menu, with the music started from its beginning now and then (an outcome screen).
void BM_MenuFrameWithMusicStart(benchmark::State& state) {
    Game game;
    Paced(state, game, [&] {
        game.menu().StopMusic();
        game.menu().PlayMusic();
    });
}
BENCHMARK(BM_MenuFrameWithMusicStart)
    ->Iterations(PACED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
