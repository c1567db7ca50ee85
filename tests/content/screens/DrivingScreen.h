// DrivingScreen: the screen scene with what the driving screen needs: canvas_game built by
// BuildGameScreen. No frame is run, so no component's first frame gets in the way; tests call
// the operations themselves.
#pragma once

#include <gtest/gtest.h>

#include "content/screens/GameScreen.h"
#include "content/screens/ScreenScene.h"

namespace tt {

struct DrivingScreen : ScreenScene {
    explicit DrivingScreen(Size size = {1280, 720}, Window* window = nullptr)
        : ScreenScene(size, window), canvas(scene.CreateObject("canvas_game")) {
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

    GameObject& canvas;
};

}  // namespace tt
