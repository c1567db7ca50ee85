// AutopilotHarness: a level started from outside the menus and driven by the autopilot, frame
// by frame as a headless run does, with a summary of the drive.
#pragma once

#include <cstdint>
#include <string>

namespace tt {

class Autopilot;
class Scene;

struct AutopilotSummary {
    int level = 0;
    bool finished = false;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    int contacts = 0;            // contacts of the player's car above 5 m/s of relative speed
    float topSpeed = 0.0f;       // km/h
    int helpOffers = 0;          // times the help screen opened
    std::string ToJson() const;  // one line
};

struct AutopilotOptions {
    int level = 0;
    int driver = 0;
    int car = 0;
    std::uint64_t seed = 1;
    float time = -1.0f;            // starting time of day, fraction 0..1; below 0 the stored one
    double timeLimit = 3600.0;     // simulated seconds before giving up
    std::int64_t frameLimit = -1;  // frames before stopping; below 0 no limit
};

// Starts level options.level in a scene built by the content and drives it until the finish
// or the time limit.
AutopilotSummary RunAutopilot(Scene& scene, const AutopilotOptions& options);
// The two halves of RunAutopilot, for tests that set the road up between them: start the
// level with a driver in it (null when the scene lacks the game), then drive.
Autopilot* StartAutopilot(Scene& scene, const AutopilotOptions& options);
AutopilotSummary DriveAutopilot(Scene& scene, Autopilot& pilot, const AutopilotOptions& options);

}  // namespace tt
