/*
 * Builds the game's object tree inside one scene.Load call: first the objects with their
 * components, then the pointers between them, and last the level's templates. The managers point
 * at one another in circles, so no pointer is set until every object exists. Tiles and panorama
 * need no scene and are made on a worker thread, while car, traffic and stop templates are made on
 * the calling thread; the two meet where SetTemplates waits on the shared future. The returned
 * handles are plain pointers to components that live on the scene's objects.
 */
#include "content/Scene.h"

#include <future>

#include "content/cars/Cars.h"
#include "content/controls/SteerCurve.h"
#include "content/road/RoadTemplates.h"
#include "content/scenery/Scenery.h"
#include "content/screens/Screens.h"
#include "content/sounds/MenuSounds.h"
#include "game/ads/ManagerAds.h"
#include "game/data/ManagerPrefs.h"
#include "game/flow/ManagerScene.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "game/world/UnitStop.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/sky/Sky.h"

namespace tt {

namespace {

// The level controller's templates: cars, traffic, markers, panorama and the tiles. The cars
// and traffic are made here while the content may still be under way.
void SetTemplates(Scene& scene, GameLevel& level, std::shared_future<GameContent> content) {
    // A default-constructed future is not valid, which is how a caller says that nothing was
    // started ahead. Starting the work here, before the cars, still lets the two overlap. The
    // parameter is a copy, so the caller's options keep their empty future.
    if (!content.valid()) content = StartMakingGameContent();
    const std::array<Template, 6> cars = MakePlayerCarTemplates(scene);
    level.prefab_unit_auto_a = cars[0];
    level.prefab_unit_auto_b = cars[1];
    level.prefab_unit_auto_c = cars[2];
    level.prefab_unit_auto_d = cars[3];
    level.prefab_unit_auto_e = cars[4];
    level.prefab_unit_auto_f = cars[5];
    level.prefabs_unit_traffic = MakeTrafficTemplates(scene);
    level.prefab_unit_stop_a = MakeStopTemplate(UnitStop::Kind::KIND_A);
    level.prefab_unit_stop_b = MakeStopTemplate(UnitStop::Kind::KIND_B);

    // Blocks until the worker is done, and rethrows here whatever exception it ended with.
    // Everything that can be made without the content therefore stands above this line. The
    // reference stays good because this function's own copy of the future keeps the result alive.
    const GameContent& made = content.get();
    level.prefab_background = made.background;
    std::vector<Template>* lists[] = {
        &level.prefabs_road_1, &level.prefabs_road_2, &level.prefabs_road_3,
        &level.prefabs_road_4, &level.prefabs_road_5, &level.prefabs_road_6,
        &level.prefabs_road_7, &level.prefabs_road_8, &level.prefabs_road_9};
    // Index 0 fills prefabs_road_1, index 8 prefabs_road_9. The loop runs by the size of roads, so
    // roads must not hold more entries than lists. The tiles are copied, not moved: the result is
    // const and other holders of the future may still read it.
    for (std::size_t i = 0; i < made.roads.size(); ++i) *lists[i] = made.roads[i];
}

}  // namespace

std::shared_future<GameContent> StartMakingGameContent() {
    // The explicit async policy starts a thread at once; the default policy could put the work off
    // until get(), and nothing would overlap. The task captures nothing, so it depends on no scene
    // or caller's variable. Dropping the last future before the task ends waits for it.
    return std::async(std::launch::async, [] {
        GameContent made;
        made.roads = MakeRoadTemplates(MakeSceneryAssets());
        made.background = MakeBackgroundTemplate();
        return made;
    });
}

GameSceneRefs BuildGameScene(Scene& scene, const GameSceneOptions& options) {
    GameSceneRefs refs;
    // The lambda fills refs and reads options by reference, so it has to run to its end before
    // this function returns.
    scene.Load([&] {
        using namespace SceneNames;
        // A development camera over the start; ManagerScene removes it at creation.
        GameObject& debug = scene.CreateObject(DEBUG);
        debug.AddComponent<Camera>().depth = -100.0f;
        debug.transform().SetPosition(Vec3(0.0f, 40.0f, -60.0f));
        // Turned only after it is placed, because the direction depends on the position: from 40
        // up and 60 back, the view tilts down by about 34 degrees.
        debug.transform().LookAt(Vec3(0.0f, 0.0f, 0.0f));

        // The managers start switched off; ManagerScene switches them on in order.
        GameObject& prefsObject = scene.CreateObject(MANAGER_PREFS);
        // Switched off before the component is added, so the manager is never on an active object,
        // not even for a moment. The other objects that start switched off keep the same order.
        prefsObject.SetActive(false);
        refs.manager_prefs = &prefsObject.AddComponent<ManagerPrefs>();

        GameObject& menuObject = scene.CreateObject(MANAGER_MENU);
        menuObject.SetActive(false);
        refs.manager_menu = &menuObject.AddComponent<ManagerMenu>();
        menuObject.AddComponent<AudioSource>();  // the clicks and the chime

        // The menu music: a loop on its own object.
        const sounds::MenuSounds menuSounds = sounds::MakeMenuSounds(
            scene.GetService<Audio>(),
            options.opensAtMenu ? Audio::Making::AtOnce : Audio::Making::WhenPlayed);
        // No manager component sits here: the object itself is handed to ManagerScene and
        // ManagerMenu as manager_audio.
        GameObject& audioObject = scene.CreateObject(MANAGER_AUDIO);
        audioObject.SetActive(false);
        AudioSource& music = audioObject.AddComponent<AudioSource>();
        music.clip = menuSounds.music;
        music.loop = true;

        GameObject& adsObject = scene.CreateObject(MANAGER_ADS);
        adsObject.SetActive(false);
        refs.manager_ads = &adsObject.AddComponent<ManagerAds>();

        // The day cycle and the level stay off until a level starts.
        GameObject& studioObject = scene.CreateObject(GAME_STUDIO);
        studioObject.SetActive(false);
        Sky& sky = studioObject.AddComponent<Sky>();
        studioObject.AddComponent<SkyTime>();
        refs.game_studio = &studioObject.AddComponent<GameStudio>();

        GameObject& levelObject = scene.CreateObject(GAME_LEVEL);
        levelObject.SetActive(false);
        refs.game_level = &levelObject.AddComponent<GameLevel>();

        // The menu's own backdrop: a camera looking over the sea while no level runs. The
        // car's cameras draw over it.
        GameObject& menuScene = scene.CreateObject(GAME_MENU);
        Camera& menuCamera = menuScene.AddComponent<Camera>();
        menuCamera.depth = -10.0f;
        menuScene.AddComponent<AudioListener>();
        menuScene.transform().SetPosition(Vec3(0.0f, 3.0f, -40.0f));

        GameObject& ui = scene.CreateObject("ui");
        // Runs before the menu's own references are set further down, so building the screens can
        // use the menu's address but not its manager_prefs, game_level or sounds.
        BuildScreens(scene, ui.transform(), *refs.manager_menu);

        // Left switched on, unlike the managers: something has to be running on the first frame to
        // switch on the rest.
        GameObject& sceneObject = scene.CreateObject(MANAGER_SCENE);
        ManagerScene& managerScene = sceneObject.AddComponent<ManagerScene>();
        refs.manager_scene = &managerScene;

        // References, as the scene sets them.
        managerScene.manager_prefs = refs.manager_prefs;
        managerScene.manager_menu = refs.manager_menu;
        managerScene.manager_audio = &audioObject;
        managerScene.manager_ads = refs.manager_ads;
        managerScene.game_studio = &studioObject;
        managerScene.game_level = &levelObject;
        managerScene.game_menu = &menuScene;

        ManagerPrefs& prefs = *refs.manager_prefs;
        prefs.manager_menu = refs.manager_menu;
        prefs.manager_ads = refs.manager_ads;

        ManagerAds& ads = *refs.manager_ads;
        ads.manager_prefs = refs.manager_prefs;
        ads.manager_menu = refs.manager_menu;

        ManagerMenu& menu = *refs.manager_menu;
        menu.manager_prefs = refs.manager_prefs;
        menu.manager_ads = refs.manager_ads;
        menu.game_level = refs.game_level;
        menu.game_studio = refs.game_studio;
        menu.manager_audio = &audioObject;
        menu.sound_button = menuSounds.button;
        menu.sound_achievement = menuSounds.achievement;
        menu.curve_steer = MakeSteerCurve();

        GameStudio& studio = *refs.game_studio;
        studio.manager_prefs = refs.manager_prefs;
        studio.manager_menu = refs.manager_menu;
        studio.sky = &sky;

        GameLevel& level = *refs.game_level;
        level.manager_prefs = refs.manager_prefs;
        level.manager_menu = refs.manager_menu;
        level.game_level = refs.game_level;
        level.game_studio = refs.game_studio;
        // Comes last, when the level already has its references. With templates off, the level's
        // template fields stay untouched and a future in options.content is not waited for here.
        if (options.templates) SetTemplates(scene, level, options.content);
    });
    return refs;
}

}  // namespace tt
