// ManagerScene: decides which managers are live when the scene opens.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;
class ManagerAds;

class ManagerScene : public Component {
  public:
    ManagerScene() { executionOrder = -1000; }  // first of every first frame

    Ref<ManagerPrefs> manager_prefs;
    Ref<ManagerMenu> manager_menu;
    Ref<GameObject> manager_audio;
    Ref<ManagerAds> manager_ads;
    Ref<GameObject> game_studio;
    Ref<GameObject> game_level;
    Ref<GameObject> game_menu;

    void Awake() override;
    void Start() override;
};

}  // namespace tt
