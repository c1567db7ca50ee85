// A scene with a renderer, windowed through the offscreen driver or headless.
#pragma once

#include <gtest/gtest.h>
#include <array>

#include <memory>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace tt::test {

struct RenderScene {
    std::unique_ptr<Window> window;  // declared first: outlives the scene
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    Renderer* renderer = nullptr;

    // A GL context that cannot be made fails the test (it works on the build machines).
    explicit RenderScene(bool headless, int width = 320, int height = 180) {
        if (!headless) {
            WindowOptions o;
            o.width = width;
            o.height = height;
            std::string error;
            window = Window::Create(o, &error);
            if (!window) ADD_FAILURE() << "no GL window: " << error;
        }
        renderer = &scene->AddService<Renderer>(*scene, window.get());
        renderer->SetHeadlessSize({width, height});
        // The anti-aliasing pass smooths live frames on a GPU and only stills on a software
        // rasteriser (and the browser's test page names none): off, a picture is the same on
        // any GL. The tests of the pass turn it on.
        renderer->settings.antialiasing = false;
        if (!renderer->ok()) ADD_FAILURE() << "renderer: " << renderer->error();
    }
    ~RenderScene() { scene.reset(); }
    bool ready() const { return renderer->headless() || (window && renderer->ok()); }

    Camera& AddCamera(const Vec3& position, const Vec3& euler = Vec3(0.0f)) {
        GameObject& o = scene->CreateObject("camera");
        o.tag = MAIN_CAMERA_TAG;
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    // RGBA of one pixel, x from the left and y from the top of the drawable.
    std::array<int, 4> Pixel(const std::vector<std::uint8_t>& px, int x, int y) const {
        int w = renderer->screenSize().width;
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace tt::test
