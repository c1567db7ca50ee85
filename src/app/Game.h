// Game: assembles the program: window or headless, the engine's services, the game's scene,
// the command line's start, the run loop and what it writes at the end.
#pragma once

#include <memory>
#include <optional>

#include "app/IdleFrames.h"
#include "app/Options.h"
#include "content/Scene.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"
#include "platform/render/Window.h"

namespace tt {

class FrameRecorderService;
class Renderer;

// A started game: its window, its scene and the loop's options, in one place that outlives
// the call that made it (the browser's frame callback runs it frame by frame).
struct GameRun {
    Options options;
    std::unique_ptr<Window> window;  // before the scene: the scene goes first
    Scene scene;
    GameSceneRefs refs;
    Renderer* renderer = nullptr;
    FrameRecorderService* recorder = nullptr;
    LoopOptions loop;
    std::unique_ptr<IdleFrames> idle;  // a windowed screen that stands still is not drawn again
};

// Opens the window and builds the services and the game's scene; returns an exit code when
// that fails.
std::optional<int> BuildGame(GameRun& run, const Options& options);
// The first frame and the command line's start, and the loop's pacing.
void StartGame(GameRun& run);
// What a run writes after its last frame; returns the exit code.
int FinishGame(GameRun& run);

// Runs the game as the options say and returns the process exit code.
int RunGame(const Options& options);

}  // namespace tt
