// The game's one scene: every manager, the level and day-cycle objects, the screens, and the
// templates the level controller lays. The caller adds the engine services first (settings
// store, physics, renderer, UI, input, audio, app services) so that components find them.
#pragma once

#include <future>

#include "content/road/RoadTemplates.h"
#include "platform/engine/Scene.h"

namespace tt {

class ManagerScene;
class ManagerPrefs;
class ManagerMenu;
class ManagerAds;
class GameLevel;
class GameStudio;

// The templates that are plain data, needing no scene: every level's tiles and the menu's
// panorama. Making them is most of the game's start.
struct GameContent {
    decltype(MakeRoadTemplates(nullptr)) roads;  // level i's tiles at index i
    Template background;
};

// Starts making the content on a thread of its own. A program calls it before it opens
// its window, so that the two overlap, and hands the result to BuildGameScene.
std::shared_future<GameContent> StartMakingGameContent();

struct GameSceneOptions {
    // Builds the car, traffic, marker, panorama and tile templates. Tests that bring their
    // own small templates switch it off and fill the level controller's template fields.
    bool templates = true;
    // The game opens at the menu. Started straight into a level, the menu's music is made
    // only when the menu first plays it, not while the level's first frames are drawn.
    bool opensAtMenu = true;
    // The content, when it was started ahead (StartMakingGameContent); made here otherwise.
    std::shared_future<GameContent> content{};
};

// Handles to the managers, for the program's start and for tests.
struct GameSceneRefs {
    ManagerScene* manager_scene = nullptr;
    ManagerPrefs* manager_prefs = nullptr;
    ManagerMenu* manager_menu = nullptr;
    ManagerAds* manager_ads = nullptr;
    GameLevel* game_level = nullptr;
    GameStudio* game_studio = nullptr;
};

// Creates every object of the game under the scene's roots, named as the components look
// them up ("manager-menu", "game-studio", ...), with every reference set. The managers, the
// level and the day cycle start switched off; ManagerScene switches them on its first frame.
GameSceneRefs BuildGameScene(Scene& scene, const GameSceneOptions& options = {});

// The names of the scene's main objects.
namespace SceneNames {
inline constexpr const char* MANAGER_SCENE = "manager-scene";
inline constexpr const char* MANAGER_PREFS = "manager-prefs";
inline constexpr const char* MANAGER_MENU = "manager-menu";
inline constexpr const char* MANAGER_AUDIO = "manager-audio";
inline constexpr const char* MANAGER_ADS = "manager-ads";
inline constexpr const char* GAME_LEVEL = "game-level";
inline constexpr const char* GAME_STUDIO = "game-studio";
inline constexpr const char* GAME_MENU = "game-menu";
inline constexpr const char* DEBUG = "debug";
}  // namespace SceneNames

}  // namespace tt
