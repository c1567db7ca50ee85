// Draws through the OpenGL3 backend into an offscreen window and reads the pixels back.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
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

}  // namespace
}  // namespace tt
