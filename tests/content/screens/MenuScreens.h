// MenuScreens: every menu screen as the content builds it, in a small scene with an in-memory
// settings store, the settings and menu managers, the UI system and a renderer for the screen
// size (headless unless a window is given). All screens start hidden and no frame is run; tests
// open screens themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/screens/Screens.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt {

struct MenuScreens {
    explicit MenuScreens(Size size = {1280, 720}, Window* window = nullptr)
        : store(scene.AddService<PrefsStore>()),
          renderer(scene.AddService<Renderer>(scene, window)),
          ui(scene.AddService<UiSystem>(scene)),
          prefs(scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>()),
          menu(scene.CreateObject("manager-menu").AddComponent<ManagerMenu>()) {
        if (!window) renderer.SetHeadlessSize(size);
        const Size s = renderer.screenSize();
        ui.SetScreenSize(s.width, s.height);
        menu.manager_prefs = &prefs;
        BuildScreens(scene, scene.CreateObject("ui").transform(), menu);
        menu.Start();  // every screen but the main menu hidden, as on the first frame
        menu.canvas_main->SetActive(false);
    }

    // The object named name; a test failure when there is none.
    GameObject& Named(const std::string& name) const {
        GameObject* object = scene.Find(name);
        if (!object) ADD_FAILURE() << "no object " << name;
        return object ? *object : *menu.canvas_main;
    }
    // Its rectangle on the screen, in pixels from the top-left.
    UiRect PixelRect(const std::string& name) const {
        const auto* rect = Named(name).GetComponent<RectTransform>();
        if (!rect) return {};
        const Size s = renderer.screenSize();
        return rect->PixelRect(float(s.width), float(s.height));
    }
    // A finger's tap at the centre of the object named name, through the UI system.
    void Tap(const std::string& name) {
        const Vec2 c = PixelRect(name).center();
        ui.PointerDown(1, c.x, c.y);
        ui.PointerUp(1, c.x, c.y);
    }

    Scene scene;
    PrefsStore& store;
    Renderer& renderer;
    UiSystem& ui;
    ManagerPrefs& prefs;
    ManagerMenu& menu;
};

}  // namespace tt
