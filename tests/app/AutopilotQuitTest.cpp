// A windowed autopilot drive ends when its window is closed or the process is told to stop,
// as every other run does, instead of driving on to the finish.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Game.h"
#include "platform/render/Window.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

TEST(AutopilotQuit, ClosingTheWindowEndsTheDrive) {
    const fs::path dir =
        fs::temp_directory_path() / ("tentowns-quit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Options options;
    options.autopilot = true;
    options.level = 4;  // 13 minutes of road: far more than the test waits
    options.width = 320;
    options.height = 180;
    options.ads = "offline";
    options.dataDir = dir.string();

    // The quit event a window's close button (or SIGTERM) makes, sent until the run returns.
    // The run's window takes SDL's event queue down with it while the closer may be pushing
    // into it; the test holds the queue open until the closer has stopped.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::atomic<bool> returned{false};
    std::thread closer([&returned] {
        while (!returned) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    testing::internal::CaptureStdout();
    const int code = RunGame(options);
    const std::string summary = testing::internal::GetCapturedStdout();
    returned = true;
    closer.join();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    fs::remove_all(dir);
    if (code == EXIT_NO_GL) GTEST_SKIP() << "no GL here";
    EXPECT_NE(summary.find("\"finished\":false"), std::string::npos) << summary;
    EXPECT_EQ(code, 1);  // the drive did not reach its finish
}

}  // namespace
}  // namespace tt
