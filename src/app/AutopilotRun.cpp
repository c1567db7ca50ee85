#include "app/AutopilotRun.h"

#include <cstdio>

#include "autopilot/Autopilot.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

namespace tt {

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
    const AutopilotSummary summary = RunAutopilot(scene, pilot);
    std::printf("%s\n", summary.ToJson().c_str());
    if (!options.screenshot.empty() && (!renderer || !renderer->SaveScreenshot(options.screenshot)))
        return 1;
    return summary.finished || options.seconds > 0.0 ? 0 : 1;
}

}  // namespace tt
