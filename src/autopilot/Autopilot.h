// Autopilot: a driver that plays a level through the phone path's controls, pressing and
// releasing the on-screen pedals, steering and gear buttons as a player's fingers would.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace tt {

class ManagerMenu;
class GameLevel;

struct AutopilotSummary {
    int level = 0;
    bool finished = false;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    int contacts = 0;        // contacts of the player's car above 5 m/s
    float topSpeed = 0.0f;   // km/h
    int helpOffers = 0;
    std::string ToJson() const;  // one line
};

struct AutopilotOptions {
    int level = 0;
    std::uint64_t seed = 1;
    double timeLimit = 3600.0;  // simulated seconds before giving up
};

// Drives the running level of the scene; put on any object once the level is set.
class Autopilot : public Component {
public:
    Ref<ManagerMenu> manager_menu;
    Ref<GameLevel> game_level;
    const AutopilotSummary& summary() const { return summary_; }

    void Update() override;

private:
    AutopilotSummary summary_;
};

// Starts level options.level in a scene built by the content (headless) and drives it to the
// finish or the time limit.
AutopilotSummary RunAutopilot(Scene& scene, const AutopilotOptions& options);

}  // namespace tt
