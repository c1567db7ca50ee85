// The render demo: a stretch of road with scenery, cars and the sky, for --demo, the
// screenshots of the renderer and its benchmark.
#pragma once

#include <string>

#include "platform/render/Window.h"

namespace tt {

class Scene;
class Sky;

struct RenderDemoScene {
    Sky* sky = nullptr;
    int objects = 0;      // objects with a mesh renderer
    int pointLights = 0;  // street lights and head lights
};

// Builds tiles of road (100 m each, 28 objects per tile: road, verges, lane marks,
// trees, houses with windows that glow, street lights), cars cars' worth of boxes with head
// lights, a driver camera (tagged main) with a rear mirror on top, and the sky at 45 N 34 E on
// 13 June 1981 at the given hour. The scene needs a Renderer service (windowed or headless).
RenderDemoScene BuildRenderDemo(Scene& scene, float hour, int tiles = 7, int cars = 40);

// Switches the street lights and head lights on at night and off by day.
void SetDemoLights(Scene& scene, bool on);

struct RenderDemoOptions {
    std::string outputDir = ".";  // demo-noon.png, demo-dusk.png, demo-midnight.png
    WindowOptions window;
    double seconds = 0.0;  // then runs live this long, a day per minute (0: not at all)
};

// Opens a window, renders noon, dusk and midnight to PNG files and optionally runs live.
// Returns 0, EXIT_NO_GL without a usable GL, or 1 when a file cannot be written.
int RunRenderDemo(const RenderDemoOptions& options);

}  // namespace tt
