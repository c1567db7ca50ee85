// DrivingScreen: a small scene with what the driving screen needs: an in-memory settings store
// and ManagerPrefs, the menu manager, the UI system, a renderer for the screen size (headless
// unless a window is given) and canvas_game built by BuildGameScreen. No frame is run, so no
// component's first frame gets in the way; tests call the operations themselves.
#pragma once

#include <gtest/gtest.h>

#include "content/screens/GameScreen.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt {

struct DrivingScreen {
    explicit DrivingScreen(Size size = {1280, 720}, Window* window = nullptr)
        : store(scene.AddService<PrefsStore>()),
          renderer(scene.AddService<Renderer>(scene, window)),
          ui(scene.AddService<UiSystem>(scene)),
          prefs(scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>()),
          menu(scene.CreateObject("manager-menu").AddComponent<ManagerMenu>()),
          canvas(scene.CreateObject("canvas_game")) {
        if (!window) SetSize(size);
        const Size s = renderer.screenSize();
        ui.SetScreenSize(s.width, s.height);
        menu.manager_prefs = &prefs;
        BuildGameScreen(scene, canvas, menu);
    }

    void SetSize(Size size) {
        renderer.SetHeadlessSize(size);
        ui.SetScreenSize(size.width, size.height);
    }
    Size size() const { return renderer.screenSize(); }

    // A widget's rectangle on the current screen, in pixels from the top-left.
    template <class T>
    UiRect PixelRect(const Ref<T>& widget) const {
        if (!widget) {
            ADD_FAILURE() << "missing widget";
            return {};
        }
        const auto* rect = widget->gameObject().template GetComponent<RectTransform>();
        if (!rect) {
            ADD_FAILURE() << widget->gameObject().name() << " has no layout rectangle";
            return {};
        }
        const Size s = size();
        return rect->PixelRect(float(s.width), float(s.height));
    }

    Scene scene;
    PrefsStore& store;
    Renderer& renderer;
    UiSystem& ui;
    ManagerPrefs& prefs;
    ManagerMenu& menu;
    GameObject& canvas;
};

}  // namespace tt
