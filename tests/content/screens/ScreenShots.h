// ScreenShots: what the offscreen drawing tests share: the shot a test is run with (screen size,
// language and, for the driving screen, the steering mode) and its file name, an offscreen
// window of the shot's size, drawing a frame and reading it back, comparing pixels against
// another frame, and writing frames as PNG files when TT_SCREENSHOTS names a folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace tt {

using Pixels = std::vector<std::uint8_t>;

struct Shot {
    Size size;
    int language;
};

// The driving screen's shots also have a steering mode.
struct DrivingShot {
    Size size;
    int input;
    int language;
};

// A 16:9 screen and a 20:9 phone, each in both languages.
inline constexpr Shot WIDE_SHOTS[] = {{{1280, 720}, Constants::Language::ENG},
                                      {{1280, 720}, Constants::Language::RUS},
                                      {{2400, 1080}, Constants::Language::ENG},
                                      {{2400, 1080}, Constants::Language::RUS}};

// "screen-1280x720[-buttons|-tilt]-en.png"
inline std::string ShotName(const char* screen, Size size, int language, const char* input = "") {
    return std::string(screen) + "-" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + input +
           (language == Constants::Language::RUS ? "-ru" : "-en") + ".png";
}
inline std::string Name(const Shot& s, const char* screen) {
    return ShotName(screen, s.size, s.language);
}
inline std::string Name(const DrivingShot& s, const char* screen) {
    return ShotName(screen, s.size, s.language,
                    s.input == Constants::Input::TOUCH ? "-buttons" : "-tilt");
}

// The test's name for a shot: its file name without ".png", dashes made underscores.
struct ShotTestName {
    const char* screen;
    template <class S>
    std::string operator()(const ::testing::TestParamInfo<S>& info) const {
        std::string n = Name(info.param, screen);
        n = n.substr(0, n.size() - 4);
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    }
};

// An offscreen window of the shot's size; null, with a test failure saying why, if none opens.
inline std::unique_ptr<Window> OpenWindow(Size size) {
    WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    std::string error;
    auto window = Window::Create(options, &error);
    if (!window) ADD_FAILURE() << error;
    return window;
}

inline Pixels DrawAndRead(Renderer& renderer) {
    renderer.DrawFrame();
    return renderer.ReadPixels();
}

inline Vec3 PixelAt(const Pixels& pixels, Size size, Vec2 at) {
    const std::size_t i = (std::size_t(at.y) * std::size_t(size.width) + std::size_t(at.x)) * 4;
    return Vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
}

// Whether the pixel at differs from the one in before by more than blending noise.
inline bool Changed(const Pixels& with, const Pixels& before, Size size, Vec2 at) {
    constexpr float NOISE = 24;  // summed over red, green and blue
    const Vec3 d = glm::abs(PixelAt(with, size, at) - PixelAt(before, size, at));
    return d.x + d.y + d.z > NOISE;
}

// Writes the frame as the shot's PNG for screen when TT_SCREENSHOTS names a folder.
template <class S>
void Save(const Pixels& pixels, Size size, const S& shot, const char* screen) {
    if (const char* dir = std::getenv("TT_SCREENSHOTS")) {
        EXPECT_TRUE(
            WritePng(std::string(dir) + "/" + Name(shot, screen), size.width, size.height, pixels));
    }
}

}  // namespace tt
