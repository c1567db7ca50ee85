// Monkey: seeded random play of the whole game through the scripted driver (taps on shown
// widgets, held pedals, slider drags, keys, the game controller, tilts, waits, the autopilot),
// with the game's invariants checked after every event and its menu state after every frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/DriverCommands.h"
#include "content/Scene.h"
#include "platform/engine/Scene.h"

namespace tt {

// The game as the binary assembles it headless, settings in memory.
struct MonkeyGame {
    MonkeyGame(bool mobile, bool primed, bool adverts = false);
    Scene scene;
    GameSceneRefs refs;
};

struct MonkeyOptions {
    std::uint64_t seed = 1;
    std::int64_t events = 1000;
    bool mobile = false;  // the phone controls and tilt steering
    // Every achievement counter one short of its threshold and both drivers near the route's
    // end at start, so that finishes and speeds announce them (one by one over the outcome
    // screens) and the route gets completed.
    bool primed = false;
    // The house adverts, loading at once: they show at screen changes and pause the game. Their
    // loads run on the network's worker thread, so such a run may not repeat exactly.
    bool adverts = false;
};

struct MonkeyResult {
    std::int64_t events = 0;  // run before the end or the failure
    std::int64_t frames = 0;
    std::array<std::int64_t, 18> visits{};  // events that ended in each menu state
    std::int64_t advertEvents = 0;          // events that ended with an advert shown
    std::string failure;                    // empty when every invariant held
    std::string trail;  // the last events, one JSON command a line, for a failure
};

// plant: called once the game has started, before the first event; tests of the monkey plant
// a fault in the game there and expect it to be caught.
MonkeyResult RunMonkey(const MonkeyOptions& options,
                       const std::function<void(MonkeyGame&)>& plant = {});

// Whether the menu may move from one state to another in one frame (the navigation table; any
// state may open an announcement).
bool MonkeyTransitionAllowed(int from, int to);
// Whether a state pauses the game.
bool MonkeyStatePauses(int state);

}  // namespace tt
