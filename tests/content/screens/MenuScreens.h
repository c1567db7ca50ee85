// MenuScreens: every menu screen as the content builds it, in the screen scene. All screens
// start hidden and no frame is run; tests open screens themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/screens/ScreenScene.h"
#include "content/screens/Screens.h"

namespace tt {

struct MenuScreens : ScreenScene {
    explicit MenuScreens(Size size = {1280, 720}, Window* window = nullptr)
        : ScreenScene(size, window) {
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
};

}  // namespace tt
