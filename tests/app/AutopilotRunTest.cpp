// --autopilot with --benchmark: the frame times of the driven frames reach the JSON file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AutopilotRun.h"
#include "content/Scene.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/FrameRecorder.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

// A number from the recorder's JSON, or NaN when the key is missing.
double JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return std::nan("");
    return std::stod(json.substr(at + key.size() + 3));
}

// The services a headless game runs on, without a device of any kind.
void AddHeadlessServices(Scene& scene) {
    scene.AddService<PrefsStore>();
    scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    scene.AddService<PhysicsWorld>(scene);
    scene.AddService<UiSystem>(scene);
}

// A headless autopilot run of level 0, stopped by nothing yet.
Options HeadlessAutopilot() {
    Options options;
    options.headless = true;
    options.autopilot = true;
    options.level = 0;
    return options;
}

TEST(AutopilotRun, BenchmarkRecordsTheDrivenFramesOnly) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tentowns-autopilot-bench-" + std::to_string(::getpid()) + ".json");
    Scene scene;
    AddHeadlessServices(scene);
    scene.AddService<FrameRecorderService>();
    BuildGameScene(scene);

    Options options = HeadlessAutopilot();
    options.seconds = 2.0;
    options.benchmark = path.string();
    testing::internal::CaptureStdout();  // the summary line
    const std::optional<int> code = RunAutopilotFromOptions(scene, options, nullptr);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);

    std::ifstream in(path);
    ASSERT_TRUE(in) << "no " << path;
    std::stringstream json;
    json << in.rdbuf();
    std::filesystem::remove(path);
    // 2 s of 0.02 s frames; the first driven frame starts the count, and the start-up frame
    // and the level's set-up before it are not frames of the drive.
    EXPECT_EQ(JsonNumber(json.str(), "frames"), 99.0) << json.str();
    EXPECT_GT(JsonNumber(json.str(), "fps"), 0.0);
    EXPECT_GE(JsonNumber(json.str(), "p99_ms"), JsonNumber(json.str(), "p50_ms"));
    EXPECT_GT(JsonNumber(json.str(), "rss_first_mb"), 1.0);
    // Taken again at the first driven frame, with the level built.
    EXPECT_GE(JsonNumber(json.str(), "rss_timed_mb"), JsonNumber(json.str(), "rss_first_mb"));
    EXPECT_GE(JsonNumber(json.str(), "rss_peak_mb"), JsonNumber(json.str(), "rss_last_mb"));
    EXPECT_GT(JsonNumber(json.str(), "start_s"), 0.0);
}

// --frames stops the drive after that many frames, as it stops any other run, and a drive cut
// short on purpose is no failure.
TEST(AutopilotRun, FramesStopTheDrive) {
    Scene scene;
    AddHeadlessServices(scene);
    BuildGameScene(scene);

    Options options = HeadlessAutopilot();
    options.frames = 50;
    testing::internal::CaptureStdout();
    const std::optional<int> code = RunAutopilotFromOptions(scene, options, nullptr);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(JsonNumber(summary, "simulated_seconds"), 50 * 0.02, 1e-6) << summary;
}

}  // namespace
}  // namespace tt
