// Scenery: the reacting roadside scenery and the two level templates that stand in the view.
//
// [SECTION] Assets   meshes, materials and pictures built once at start and shared by every
//                    tile that places scenery (never built per instance).
// [SECTION] Placing  functions the tile templates call while they build: street lights that
//                    light the road at night, building windows with a dark and a lit look,
//                    roadside billboards that turn to the camera while seen.
// [SECTION] Templates the stop markers (start gate A, checkpoint gate B) and the panorama of
//                    levels 2..6.
//
// Positions are in the tile's own frame: origin at the tile's near end on the road's centre
// line, +z along the road, +x to the right of a driver facing +z, y up, metres.
#pragma once

#include <memory>

#include "content/scenery/SceneryPictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace tt {

// [SECTION] Assets

struct SceneryAssets;  // defined in Scenery.cpp; opaque to the tile builders

// Builds every mesh, material and picture the placing functions use. Call once at start and
// capture the result in the tile templates.
std::shared_ptr<const SceneryAssets> MakeSceneryAssets();

// [SECTION] Placing

// A group of `count` street lamps switched together by one UnitLight: the first stands at
// (x, 0, z), the next every `spacing` metres along +z. The arm leans over the road (toward
// x = 0). Lit, a lamp shows its glowing head, a point light and a pool of light on the road.
// Returns the group object.
GameObject& AddStreetLights(GameObject& tile, const SceneryAssets& assets, float x, float z,
                            float spacing, int count);

// One building window centred at `position`, looking along its local +z turned by `yaw`
// degrees about y (0 looks along +z, 90 along +x, 270 along -x: a wall right of the road
// facing it). `size` is width and height in metres. A UnitWindow switches it between its
// dark and its lit look. Returns the window object.
GameObject& AddWindow(GameObject& tile, const SceneryAssets& assets, const Vec3& position,
                      float yaw, Vec2 size = Vec2(1.2f, 1.4f));

// A roadside billboard on a pole standing at `position` (ground level). `picture` picks one
// of the drawn adverts (taken modulo their count). The board turns about the vertical axis
// to face the main camera while it is visible (UnitBillboard). Returns the billboard object.
GameObject& AddBillboard(GameObject& tile, const SceneryAssets& assets, const Vec3& position,
                         int picture);

// [SECTION] Templates

// Stop marker across the road: kind UnitStop::Kind::KIND_A (start gate) or KIND_B
// (checkpoint gate). Four lane models under a UnitStop; one faded material through the
// transparent shader. Built once per call; instances share its meshes and material.
Template MakeStopTemplate(int kind);

// Panorama: two pictures side by side, 400 m away, the left one from x -PANORAMA_WIDTH_M to 0
// and the right one from 0 on; metres per picture row keep the horizon of the picture at the
// panorama's base height.
inline constexpr float PANORAMA_WIDTH_M = 560.0f;
inline constexpr float PANORAMA_HEIGHT_M =
    PANORAMA_WIDTH_M * scenery::PANORAMA_HEIGHT / scenery::PANORAMA_WIDTH;
inline constexpr float PANORAMA_BASE_M =
    -PANORAMA_HEIGHT_M * scenery::PANORAMA_HORIZON_ROW / scenery::PANORAMA_HEIGHT;

// The panorama of levels 2..6: two rendered parts sharing one picture under a
// UnitBackground that holds the five pictures (Feodosia's bay, the Sudak fortress hills, the
// Alushta mountains, Yalta's amphitheatre of hills, the Sevastopol coast). Each part's mesh
// covers only the picture's skyline and what lies below it, one mesh per picture.
Template MakeBackgroundTemplate();

}  // namespace tt
