// Draws the UI through GL into an offscreen window and reads the pixels back.
#include <SDL.h>
#include <gtest/gtest.h>
#include "platform/render/Gl.h"

#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

TEST(GlDrawing, ImagesAndTextReachTheFramebuffer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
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

// A picture that appears is drawn from a texture at once, and one that moved as geometry until
// it stays put: from its texture it must look as its geometry did (to a rounding). A picture
// swapped in the same place must show at once, and one too large to keep must still be drawn.
TEST(GlDrawing, APictureThatStaysPutLooksTheSameFromItsTexture) {
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    std::string error;
    auto window = Window::Create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    {
        Scene scene;
        auto& renderer = scene.AddService<Renderer>(scene, window.get());
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        auto& ui = scene.AddService<UiSystem>(scene);
        GameObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& back = scene.CreateObject("back", &canvas.transform());
        back.AddComponent<RectTransform>().Stretch();
        back.AddComponent<Image>().color = {0.2f, 0.5f, 0.8f, 1};
        GameObject& icon = scene.CreateObject("icon", &canvas.transform());
        auto& rt = icon.AddComponent<RectTransform>();
        rt.anchoredPosition = {40.0f, -30.0f};
        rt.sizeDelta = {150, 100};
        // A concave fill with its outline, a whole-pixel line from the atlas, a fractional
        // stroke, all translucent and overlapping.
        Picture first(60, 40);
        first
            .FillPolygon({{5, 5}, {55, 5}, {55, 15}, {20, 15}, {20, 35}, {5, 35}},
                         Rgb(0xFF8000, 0.7f))
            .Line({0, 40}, {60, 0}, 0.4f, Rgb(0xFFFFFF, 0.9f))
            .StrokeCircle({40, 27}, 10, 1.3f, Rgb(0x00FF40, 0.6f));
        auto& image = icon.AddComponent<Image>();
        image.sprite = Sprite::FromPicture(first);
        image.color = {1, 1, 1, 0.8f};
        ui.InitGraphics();
        ASSERT_TRUE(ui.graphicsReady());

        auto frame = [&] {
            renderer.DrawFrame();
            return renderer.ReadPixels();
        };
        frame();
        EXPECT_EQ(ui.pictureTextures(), 1) << "drawn into its texture at its first frame";
        rt.anchoredPosition = {10.3f, -7.6f};  // off the pixel grid
        const std::vector<std::uint8_t> geometry = frame();
        EXPECT_EQ(ui.pictureTextures(), 1) << "moved: geometry";
        frame();
        EXPECT_EQ(ui.pictureTextures(), 2) << "stayed: cached";
        const std::vector<std::uint8_t> cached = frame();
        ASSERT_EQ(geometry.size(), cached.size());
        int worst = 0, drawn = 0;
        for (std::size_t i = 0; i < geometry.size(); i += 4) {
            for (std::size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(geometry[i + c]) - int(cached[i + c])));
            drawn += geometry[i] > 100;  // the background has little red
        }
        EXPECT_LE(worst, 2) << "largest difference of a colour channel";
        EXPECT_GT(drawn, 1000);

        // Another picture in the same place: a white square where the orange bar was.
        Picture second(60, 40);
        second.FillRect({0, 0}, {60, 40}, Rgb(0xFFFFFF));
        image.sprite = Sprite::FromPicture(second);
        image.color = {1, 1, 1, 0.8f};
        const std::vector<std::uint8_t> swapped = frame();
        EXPECT_EQ(ui.pictureTextures(), 3) << "a new picture appears from its texture";
        int white = 0;
        for (std::size_t i = 0; i < swapped.size(); i += 4)
            white += swapped[i] > 200 && swapped[i + 1] > 200 && swapped[i + 2] > 200;
        EXPECT_GT(white, 1000);

        // Too large to keep as a texture: still drawn, as geometry, frame after frame.
        rt.sizeDelta = {4000, 3000};
        for (int i = 0; i < 2; ++i) frame();
        const std::vector<std::uint8_t> large = frame();
        std::size_t covered = 0;
        for (std::size_t i = 0; i < large.size(); i += 4) covered += large[i] > 200;
        EXPECT_EQ(covered, large.size() / 4);
        ui.ShutdownGraphics();
    }
}

}  // namespace
}  // namespace tt
