// A windowed run with --screenshot writes the world as its last frame left it, whether the run
// is counted in frames or timed in seconds, and a picture that cannot be written fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/render/Window.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("tentowns-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.dataDir = dir.string();
        options.width = 320;
        options.height = 180;
        options.ads = "offline";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    Options options;
};

TEST_F(ScreenshotTest, TimedAndCountedRunsWriteTheirLastFrame) {
    struct Run {
        std::int64_t frames;
        double seconds;
    } runs[] = {{3, -1.0}, {-1, 0.3}, {-1, 0.3}, {-1, 0.3}};
    int n = 0;
    for (const Run& r : runs) {
        options.frames = r.frames;
        options.seconds = r.seconds;
        options.screenshot = (dir / ("shot" + std::to_string(n++) + ".png")).string();
        const int code = RunGame(options);
        if (code == EXIT_NO_GL) GTEST_SKIP() << "no GL here";
        EXPECT_EQ(code, 0);
        ASSERT_TRUE(fs::exists(options.screenshot)) << options.screenshot;
        EXPECT_GT(fs::file_size(options.screenshot), 1000u);
    }
}

TEST_F(ScreenshotTest, PictureThatCannotBeWrittenFailsTheRun) {
    options.frames = 2;
    options.screenshot = (dir / "missing" / "shot.png").string();
    const int code = RunGame(options);
    if (code == EXIT_NO_GL) GTEST_SKIP() << "no GL here";
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace tt
