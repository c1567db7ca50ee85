// ManagerScene: the scene's start-up. The managers are switched on in order from here; their
// own first frames then run in one pass sorted by execution order, which puts the menu
// manager's set-up before the settings manager's InitMenu call.
#include "game/flow/ManagerScene.h"

#include "game/ads/ManagerAds.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"

namespace tt {

namespace {

void SetActive(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? &component->gameObject() : nullptr;
}

}  // namespace

// Creation: a development-only "debug" object never survives into the game.
void ManagerScene::Awake() {
    if (GameObject* debug = scene().Find("debug")) scene().Destroy(debug);
}

void ManagerScene::Start() {
    SetActive(ObjectOf(manager_prefs), true);
    SetActive(ObjectOf(manager_menu), true);
    SetActive(manager_audio.Get(), true);
    SetActive(ObjectOf(manager_ads), true);
    SetActive(game_studio.Get(), false);
    SetActive(game_level.Get(), false);
    SetActive(game_menu.Get(), true);
}

}  // namespace tt
