// ScreenScene: the small scene the screen fixtures build on: an in-memory settings store,
// ManagerPrefs, the menu manager wired to it, the UI system and a renderer for the screen size
// (headless unless a window is given, then the window's size).
#pragma once

#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt {

struct ScreenScene {
    ScreenScene(Size size, Window* window)
        : store(scene.AddService<PrefsStore>()),
          renderer(scene.AddService<Renderer>(scene, window)),
          ui(scene.AddService<UiSystem>(scene)),
          prefs(scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>()),
          menu(scene.CreateObject("manager-menu").AddComponent<ManagerMenu>()) {
        if (!window) renderer.SetHeadlessSize(size);
        const Size s = renderer.screenSize();
        ui.SetScreenSize(s.width, s.height);
        menu.manager_prefs = &prefs;
    }

    Scene scene;
    PrefsStore& store;
    Renderer& renderer;
    UiSystem& ui;
    ManagerPrefs& prefs;
    ManagerMenu& menu;
};

// The window shapes every screen is laid out for: 4:3 twice, 16:9, a 20:9 phone, 21:9 and a
// short wide window.
inline constexpr Size LAYOUT_SHAPES[] = {{640, 480},   {800, 600},   {1280, 720},
                                         {2400, 1080}, {2560, 1080}, {1280, 400}};

// Layout checks in pixels; a half pixel of slack for rounding at the edges.
inline bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}
inline bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace tt
