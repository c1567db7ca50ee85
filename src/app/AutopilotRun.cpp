#include "app/AutopilotRun.h"

#include <cstdio>

#include "autopilot/Autopilot.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Renderer.h"

namespace tt {

namespace {

// Starts the frame times afresh on the first frame that drives: the level is built between
// the start-up frame and that one, and building is not a frame the player waits through. The
// frames of a screen that pauses the drive (an announcement the autopilot reads and closes at
// once, the help offer) are left out: they are not driven.
class DriveStartMark : public Service {
  public:
    DriveStartMark(Scene& scene, FrameRecorderService& recorder)
        : scene_(scene), recorder_(recorder) {}
    void OnFrameBegin() override {
        if (marked_) return;
        GameLevel* level = scene_.FindObjectOfType<GameLevel>();
        if (!level || !level->gameObject().activeInHierarchy()) return;
        recorder_.Restart();
        Ref<ManagerMenu> menu = scene_.FindObjectOfType<ManagerMenu>();
        recorder_.timed = [menu] { return !menu || menu->state() == Constants::Menu::GAME; };
        marked_ = true;
    }

  private:
    Scene& scene_;
    FrameRecorderService& recorder_;
    bool marked_ = false;
};

}  // namespace

std::optional<int> RunAutopilotFromOptions(Scene& scene, const Options& options,
                                           Renderer* renderer) {
    if (!options.autopilot) return std::nullopt;
    AutopilotOptions pilot;
    pilot.level = options.level.value_or(0);
    pilot.driver = options.driver.value_or(0);
    pilot.car = options.car.value_or(0);
    pilot.seed = options.seed.value_or(1);
    pilot.time = options.time.value_or(-1.0f);
    if (options.seconds > 0.0) pilot.timeLimit = options.seconds;
    pilot.frameLimit = options.frames;
    FrameRecorderService* recorder =
        options.benchmark.empty() ? nullptr : scene.GetService<FrameRecorderService>();
    if (recorder) scene.AddService<DriveStartMark>(scene, *recorder);
    const AutopilotSummary summary = RunAutopilot(scene, pilot);
    std::printf("%s\n", summary.ToJson().c_str());
    // A run cut short on purpose succeeds without reaching the finish.
    int code = summary.finished || options.seconds > 0.0 || options.frames >= 0 ? 0 : 1;
    if (!options.screenshot.empty() && (!renderer || !renderer->SaveScreenshot(options.screenshot)))
        code = 1;  // the renderer says why
    if (recorder && !recorder->WriteJson(options.benchmark)) {
        Log("RENDER", "could not write {}", options.benchmark);
        code = 1;
    }
    return code;
}

}  // namespace tt
