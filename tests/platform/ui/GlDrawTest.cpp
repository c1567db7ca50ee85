// Draws through the OpenGL3 backend into an offscreen window and reads the pixels back.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

TEST(GlDrawing, ImagesAndTextReachTheFramebuffer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("ui", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    ASSERT_NE(gl, nullptr) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    {
        Scene scene;
        auto& ui = scene.AddService<UiSystem>(scene);
        GameObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& left = scene.CreateObject("left", &canvas.transform());
        auto& rt = left.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0.5f, 1};
        rt.sizeDelta = {0, 0};
        left.AddComponent<Image>().color = {1, 0, 0, 1};
        GameObject& label = scene.CreateObject("label", &canvas.transform());
        label.AddComponent<RectTransform>().Stretch();
        auto& t = label.AddComponent<Text>("<color=#00FF00>IIIIIIII</color>");
        t.fontSize = 60;
        t.alignment = TextAnchor::MiddleRight;

        ui.InitGraphics();
        ASSERT_TRUE(ui.graphicsReady());
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(w, h);
        unsigned char px[4] = {};
        glReadPixels(w / 4, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_GT(px[0], 250);
        EXPECT_LT(px[1], 5);
        // The green strokes of the letters cross the middle row in the right half.
        std::vector<unsigned char> row(std::size_t(w) * 4);
        glReadPixels(0, h / 2, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        int green = 0;
        for (int x = w / 2; x < w; ++x) green += row[x * 4 + 1] > 200 && row[x * 4] < 50;
        EXPECT_GT(green, 10);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ui.ShutdownGraphics();
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// In the game the renderer owns the frame: the UI must come out of its drawing (and so its
// screenshots), at the renderer's size.
TEST(GlDrawing, WithARendererTheUiIsItsOverlayAtItsSize) {
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    std::string error;
    auto window = Window::Create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    const Size size = window->drawableSize();
    {
        Scene scene;
        auto& renderer = scene.AddService<Renderer>(scene, window.get());
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        auto& ui = scene.AddService<UiSystem>(scene);
        GameObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& left = scene.CreateObject("left", &canvas.transform());
        auto& rt = left.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0.5f, 1};
        rt.sizeDelta = {0, 0};
        left.AddComponent<Image>().color = {1, 0, 0, 1};
        ui.InitGraphics();
        ASSERT_TRUE(ui.graphicsReady());

        scene.Frame(1.0f / 60.0f);
        EXPECT_EQ(ui.screenWidth(), size.width);
        EXPECT_EQ(ui.screenHeight(), size.height);

        renderer.DrawFrame();
        const std::vector<std::uint8_t> px = renderer.ReadPixels();
        ASSERT_EQ(px.size(), std::size_t(size.width) * size.height * 4);
        auto at = [&](int x, int y) { return &px[(std::size_t(y) * size.width + x) * 4]; };
        EXPECT_GT(at(size.width / 4, size.height / 2)[0], 250);  // left half: the image
        EXPECT_LT(at(size.width * 3 / 4, size.height / 2)[0], 250);
        ui.ShutdownGraphics();
        renderer.DrawFrame();  // the overlay is gone with the graphics
        EXPECT_LT(renderer.ReadPixels()[(std::size_t(size.height / 2) * size.width +
                                         std::size_t(size.width / 4)) *
                                        4],
                  250);
    }
}

}  // namespace
}  // namespace tt
