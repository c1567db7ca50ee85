// RoadTemplates: the tile templates of the nine levels. Meshes, materials and collision
// shapes are built here once, at start, and captured by the templates: laying a tile makes
// objects and components only, never geometry.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Scene.h"

namespace tt {

struct SceneryAssets;

// Index i holds the template list of level i (prefabs_road_1 .. prefabs_road_9), as many
// templates as the level's road array uses. `scenery` places street lights, windows and
// billboards; without it the tiles carry none.
std::array<std::vector<Template>, 9> MakeRoadTemplates(
    std::shared_ptr<const SceneryAssets> scenery);

}  // namespace tt
