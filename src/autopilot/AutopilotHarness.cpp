/*
 * Plays one level with the autopilot at a fixed time step and reports how it went. Start-up seeds
 * the scene, runs one frame, starts the chosen level and only then adds the pilot. The drive loop
 * steps the scene until the pilot is done or a limit is reached, then completes the summary the
 * pilot kept. A caller may take the two stages separately or run both in one call.
 */
#include "autopilot/AutopilotHarness.h"

#include <chrono>
#include <cstdio>

#include "autopilot/Autopilot.h"
#include "game/data/ManagerPrefs.h"
#include "game/flow/LevelStart.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"

namespace tt {

// Only numbers and booleans go in, so nothing needs escaping; snprintf cuts the text off at the
// buffer's size.
std::string AutopilotSummary::ToJson() const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"finished\":%s,\"simulated_seconds\":%.2f,"
                  "\"wall_seconds\":%.3f,\"contacts\":%d,\"top_speed_kmh\":%.1f,"
                  "\"help_offers\":%d}",
                  level, finished ? "true" : "false", simulatedSeconds, wallSeconds, contacts,
                  topSpeed, helpOffers);
    return line;
}

Autopilot* StartAutopilot(Scene& scene, const AutopilotOptions& options) {
    // Seeded before the first frame, so that random draws made during start-up repeat from run to
    // run too.
    scene.random.Seed(options.seed);
    if (Input* input = scene.GetService<Input>()) input->SetMobile(true);
    scene.Frame(Time::FIXED_DELTA_TIME);  // start-up: managers on, settings read, menus set

    ManagerMenu* menu = scene.FindObjectOfType<ManagerMenu>();
    ManagerPrefs* prefs = scene.FindObjectOfType<ManagerPrefs>();
    GameLevel* level = scene.FindObjectOfType<GameLevel>();
    if (!menu || !prefs || !level) {
        Log("AUTOPILOT", "the scene has no menu, settings or level");
        return nullptr;
    }
    LevelChoice choice;
    choice.level = options.level;
    choice.driver = options.driver;
    choice.car = options.car;
    // A negative time leaves the level choice's own default in place.
    if (options.time >= 0.0f) choice.time = options.time;
    StartLevel(*prefs, *menu, choice);

    GameObject& driver = scene.CreateObject("autopilot");
    Autopilot& pilot = driver.AddComponent<Autopilot>();
    pilot.manager_menu = menu;
    pilot.game_level = level;
    return &pilot;
}

AutopilotSummary DriveAutopilot(Scene& scene, Autopilot& pilot, const AutopilotOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto wall_start = Clock::now();
    const float dt = Time::FIXED_DELTA_TIME;
    // Steps are counted from here, so the start-up frame uses up none of the time limit.
    const std::int64_t first_step = scene.time.fixedStepCount;
    const auto limit = static_cast<std::int64_t>(options.timeLimit / dt);
    // A game paused for this long (a help that cannot be given) makes no progress.
    constexpr int PAUSED_FRAMES = 500;
    int paused = 0;
    // A negative frame limit means no limit, while 0 runs no frame at all.
    for (std::int64_t frames = 0; !pilot.done() && scene.time.fixedStepCount - first_step < limit &&
                                  !scene.quitRequested() && paused < PAUSED_FRAMES &&
                                  (options.frameLimit < 0 || frames < options.frameLimit);
         ++frames) {
        scene.Frame(dt);
        // Counts paused frames in a row: 499 of them followed by one running frame start again
        // from 0.
        paused = scene.time.timeScale == 0.0f ? paused + 1 : 0;
    }
    AutopilotSummary summary = pilot.summary();
    // The pilot does not fill in these three fields itself.
    summary.level = options.level;
    summary.simulatedSeconds = (scene.time.fixedStepCount - first_step) * dt;
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    return summary;
}

AutopilotSummary RunAutopilot(Scene& scene, const AutopilotOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto wall_start = Clock::now();
    Autopilot* pilot = StartAutopilot(scene, options);
    if (!pilot) {
        AutopilotSummary failed;
        failed.level = options.level;
        return failed;
    }
    AutopilotSummary summary = DriveAutopilot(scene, *pilot, options);
    // Replaces the time of the drive alone with one that includes start-up.
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    return summary;
}

}  // namespace tt
