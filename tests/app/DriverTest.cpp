// The scripted driver, black box: the real binary runs a script and its replies are checked.
// Whole player paths, the documented example session, and the errors of bad lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DriverProtocol.h"

namespace tt {
namespace {

using driver::Json;
namespace fs = std::filesystem;

struct ScriptRun {
    int exit = -1;
    std::vector<Json> replies;
    std::string errors;  // standard error
    std::string dir;     // the data directory, kept for later runs of the same test
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

fs::path FreshDir() {
    static int count = 0;
    const fs::path dir = fs::temp_directory_path() / ("tt-driver-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs tentowns with the script lines and the options (a fresh data directory unless dir is
// given).
ScriptRun RunTentowns(const std::vector<std::string>& lines, const std::string& options,
                      const std::string& dir = {}) {
    ScriptRun run;
    run.dir = dir.empty() ? FreshDir().string() : dir;
    const fs::path script = fs::path(run.dir) / "script.jsonl";
    const fs::path errors = fs::path(run.dir) / "stderr.txt";
    {
        std::ofstream out(script);
        for (const std::string& line : lines) out << line << "\n";
    }
    const std::string command = Quote(TENTOWNS_BINARY) + " " + options + " --data-dir " +
                                Quote(run.dir) + " --script " + Quote(script.string()) + " 2>" +
                                Quote(errors.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = ::pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream replies(text);
    for (std::string line; std::getline(replies, line);)
        run.replies.push_back(Json::parse(line, nullptr, false));
    std::ifstream err(errors);
    run.errors.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

std::vector<std::string> WidgetNames(const Json& reply) {
    std::vector<std::string> names;
    for (const Json& w : reply.value("widgets", Json::array())) names.push_back(w["name"]);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The first ```jsonl block of docs/driver.md: the example session.
std::vector<std::string> ExampleSession() {
    std::ifstream doc(std::string(TT_SOURCE_DIR) + "/docs/driver.md");
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(doc, line);) {
        if (!inside && line == "```jsonl") {
            inside = true;
        } else if (inside && line.rfind("```", 0) == 0) {
            break;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// [SECTION] The documented example

TEST(DriverExample, TheDocumentedSessionRunsHeadless) {
    const std::vector<std::string> session = ExampleSession();
    ASSERT_GE(session.size(), 10u) << "docs/driver.md lost its example session";
    const ScriptRun run = RunTentowns(session, "--headless --seed 1");
    ASSERT_EQ(run.replies.size(), session.size()) << run.errors;
    for (std::size_t i = 0; i < run.replies.size(); ++i) {
        const Json& r = run.replies[i];
        EXPECT_EQ(r["line"], i + 1);
        // The one refusal the session shows on purpose: the pause button under the checkpoint.
        const bool refused = session[i].find("button_game_menu") != std::string::npos;
        EXPECT_EQ(r["ok"], !refused) << session[i] << " -> " << r.dump();
        if (refused) {
            EXPECT_NE(r["error"].get<std::string>().find("covered"), std::string::npos);
        }
    }
    const Json& state = run.replies[14];
    EXPECT_EQ(state["menu_state_name"], "CHECKPOINT");
    EXPECT_TRUE(state["level"]["finish"]);
    EXPECT_EQ(run.replies.back()["menu_state"], 5);
    EXPECT_EQ(run.exit, 1) << "a command failed";
}

// In a window frames take real time: the session up to its long drive, and a picture.
TEST(DriverExample, TheDocumentedSessionRunsWindowed) {
    std::vector<std::string> session = ExampleSession();
    const auto drive = std::find_if(session.begin(), session.end(), [](const std::string& l) {
        return l.find("autopilot") != std::string::npos;
    });
    ASSERT_NE(drive, session.end());
    session.erase(drive, session.end());
    const fs::path shot = FreshDir() / "shot.png";
    session.push_back(R"({"cmd":"screenshot","file":")" + shot.string() + R"("})");
    session.push_back(R"({"cmd":"state"})");
    const ScriptRun run = RunTentowns(session, "--size 640x360");
    ASSERT_EQ(run.replies.size(), session.size()) << run.errors;
    for (const Json& r : run.replies) EXPECT_TRUE(r["ok"]) << r.dump();
    EXPECT_GT(fs::file_size(shot), 1000u);
    EXPECT_EQ(run.replies.back()["menu_state_name"], "GAME");
    EXPECT_EQ(run.exit, 0) << run.errors;
}

// [SECTION] Player paths

TEST(DriverPaths, FirstStartToDrivingThenPauseSettingsRestartAndQuitToTheMap) {
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"widgets"})",                                        // 1 first start
            R"({"cmd":"tap","widget":"button_main_start"})",               // 2
            R"({"cmd":"tap","widget":"button_map_drive"})",                // 3
            R"({"cmd":"tap","widget":"button_time_ok"})",                  // 4
            R"({"cmd":"autopilot","on":true})",                            // 5
            R"({"cmd":"wait","seconds":8})",                               // 6
            R"({"cmd":"autopilot","on":false})",                           // 7
            R"({"cmd":"state"})",                                          // 8 driving
            R"({"cmd":"tap","widget":"button_game_menu"})",                // 9
            R"({"cmd":"state"})",                                          // 10 paused
            R"({"cmd":"drag","widget":"slider_menu_music","value":0.2})",  // 11
            R"({"cmd":"tap","widget":"button_menu_input_b"})",             // 12
            R"({"cmd":"state"})",                                          // 13 set
            R"({"cmd":"tap","widget":"button_menu_restart"})",             // 14
            R"({"cmd":"tap","widget":"button_restart_yes"})",              // 15
            R"({"cmd":"state"})",                                          // 16 from the start
            R"({"cmd":"key","key":"Escape"})",                             // 17 pauses
            R"({"cmd":"tap","widget":"button_menu_quit"})",                // 18
            R"({"cmd":"tap","widget":"button_quit_yes"})",                 // 19
            R"({"cmd":"state"})",                                          // 20 on the map
        },
        "--headless --seed 3 --ads nofill");  // no advert at the restart
    ASSERT_EQ(run.replies.size(), 20u) << run.errors;
    for (const Json& r : run.replies) ASSERT_TRUE(r["ok"]) << r.dump();
    const std::vector<std::string> first = WidgetNames(run.replies[0]);
    EXPECT_TRUE(Has(first, "button_main_start"));
    EXPECT_FALSE(Has(first, "button_main_continue")) << "a first start offers Start alone";
    EXPECT_FALSE(Has(first, "button_main_new_game"));

    const Json& driving = run.replies[7];
    EXPECT_EQ(driving["menu_state_name"], "GAME");
    EXPECT_EQ(driving["canvases"], Json::array({"canvas_game"}));
    EXPECT_EQ(driving["time_scale"], 1.0);
    EXPECT_TRUE(driving["level"]["running"]);
    EXPECT_GT(driving["level"]["position"].get<double>(), 20.0) << "the autopilot drove on";
    EXPECT_GT(driving["car"]["speed_kmh"].get<double>(), 10.0);
    EXPECT_GT(driving["traffic"].get<int>(), 0);
    EXPECT_TRUE(Has(WidgetNames(driving), "button_game_menu"));

    const Json& paused = run.replies[9];
    EXPECT_EQ(paused["menu_state_name"], "MENU");
    EXPECT_EQ(paused["canvases"], Json::array({"canvas_menu"}));
    EXPECT_EQ(paused["time_scale"], 0.0);

    // Settings from the pause menu: stored at once, the game still paused.
    const Json& set = run.replies[12];
    EXPECT_NEAR(set["prefs"]["music"].get<double>(), 0.2, 0.01);
    EXPECT_NEAR(set["audio"]["music_volume"].get<double>(), 0.2, 0.01);
    EXPECT_NE(set["prefs"]["input"], paused["prefs"]["input"]) << "the steering mode changed";
    EXPECT_EQ(set["menu_state_name"], "MENU");
    EXPECT_EQ(set["time_scale"], 0.0);

    const Json& restarted = run.replies[15];
    EXPECT_EQ(restarted["menu_state_name"], "GAME");
    EXPECT_EQ(restarted["time_scale"], 1.0);
    EXPECT_LT(restarted["level"]["position"].get<double>(), 1.0) << "back at the start";

    EXPECT_EQ(run.replies[16]["menu_state"], 12);
    const Json& map = run.replies[19];
    EXPECT_EQ(map["menu_state_name"], "MAP");
    EXPECT_EQ(map["time_scale"], 1.0);
    EXPECT_FALSE(map["level"]["running"]);
    EXPECT_TRUE(map["car"].is_null());
    EXPECT_EQ(map["prefs"]["level"], Json::array({0, 0})) << "quitting keeps the level to drive";
    EXPECT_NEAR(map["prefs"]["music"].get<double>(), 0.2, 0.01);
    EXPECT_EQ(run.exit, 0);
}

TEST(DriverPaths, AFinishLeadsToTheCheckpointAndTheMapAndANewGameErasesIt) {
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"autopilot","on":true})",
            R"({"cmd":"until","menu_state":[16,17],"timeout":600})",
            R"({"cmd":"wait","frames":1})",  // the pause takes hold at the next step
            R"({"cmd":"state"})",
            R"({"cmd":"tap","widget":"button_checkpoint_map"})",
            R"({"cmd":"tap","widget":"button_map_close"})",
            R"({"cmd":"widgets"})",
            R"({"cmd":"tap","widget":"button_main_new_game"})",
            R"({"cmd":"tap","widget":"button_new_game_yes"})",
            R"({"cmd":"state"})",
        },
        "--headless --seed 5 --level 0 --time 0.8");
    ASSERT_EQ(run.replies.size(), 10u) << run.errors;
    for (const Json& r : run.replies) ASSERT_TRUE(r["ok"]) << r.dump();
    const Json& checkpoint = run.replies[3];
    EXPECT_EQ(checkpoint["menu_state_name"], "CHECKPOINT");
    EXPECT_EQ(checkpoint["canvases"], Json::array({"canvas_game", "canvas_checkpoint"}));
    EXPECT_EQ(checkpoint["time_scale"], 0.0);
    EXPECT_TRUE(checkpoint["level"]["finish"]);
    EXPECT_EQ(checkpoint["prefs"]["level"], Json::array({1, 0})) << "driver A drives level 1 next";
    EXPECT_EQ(checkpoint["prefs"]["start"], 0);
    EXPECT_EQ(checkpoint["achievements"]["counters"][6], 2000) << "the distance counted";
    EXPECT_EQ(run.replies[4]["menu_state"], 5);

    const std::vector<std::string> main = WidgetNames(run.replies[6]);
    EXPECT_TRUE(Has(main, "button_main_continue"));
    EXPECT_TRUE(Has(main, "button_main_new_game"));
    EXPECT_FALSE(Has(main, "button_main_start"));

    const Json& fresh = run.replies[9];
    EXPECT_EQ(fresh["menu_state_name"], "MAIN");
    EXPECT_EQ(fresh["prefs"]["level"], Json::array({0, 0}));
    EXPECT_EQ(fresh["prefs"]["start"], 1);
    EXPECT_EQ(fresh["prefs"]["time"], 0.5) << "settings go back to their defaults too";
    EXPECT_EQ(fresh["achievements"]["counters"], Json(std::vector<int>(12, 0)));
    const std::vector<std::string> after = WidgetNames(fresh);
    EXPECT_TRUE(Has(after, "button_main_start"));
    EXPECT_FALSE(Has(after, "button_main_continue"));

    // The erasure is stored: the next start begins afresh.
    const ScriptRun again = RunTentowns({R"({"cmd":"state"})"}, "--headless", run.dir);
    ASSERT_EQ(again.replies.size(), 1u) << again.errors;
    EXPECT_EQ(again.replies[0]["prefs"]["level"], Json::array({0, 0}));
    EXPECT_EQ(again.replies[0]["prefs"]["start"], 1);
}

// The phone controls through their widgets: a gear tap, the pedals held and let go, a tilt.
TEST(DriverPaths, ThePhoneControlsDriveTheCarThroughTheirWidgets) {
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"tap","widget":"button_game_gear_up"})",
            R"({"cmd":"press","widget":"button_game_throttle"})",
            R"({"cmd":"wait","seconds":4})",
            R"({"cmd":"state"})",
            R"({"cmd":"tilt","x":0.6})",
            R"({"cmd":"wait","seconds":1.5})",
            R"({"cmd":"release","widget":"button_game_throttle"})",
            R"({"cmd":"press","widget":"button_game_brake"})",
            R"({"cmd":"wait","seconds":3})",
            R"({"cmd":"state"})",
        },
        "--headless --mobile --level 0 --seed 2");
    ASSERT_EQ(run.replies.size(), 10u) << run.errors;
    for (const Json& r : run.replies) ASSERT_TRUE(r["ok"]) << r.dump();
    const Json& going = run.replies[3]["car"];
    EXPECT_EQ(going["gear"], 2) << "first gear";
    EXPECT_GT(going["speed_kmh"].get<double>(), 20.0);
    const Json& stopped = run.replies[9]["car"];
    EXPECT_LT(stopped["speed_kmh"].get<double>(), 1.0) << "the brake held";
    EXPECT_GT(stopped["x"].get<double>(), going["x"].get<double>() + 2.0) << "tilted to the right";
}

// [SECTION] Errors: every bad line gets its error reply and the run goes on

TEST(DriverErrors, BadLinesAreAnsweredAndTheRunGoesOn) {
    struct Case {
        std::string line;
        std::string error;  // a part of the reply's error
    };
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {"[1,2]", "a command is a JSON object"},
        {R"({"widget":"button_main_start"})", "needs a string \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"tap"})", "missing \"widget\""},
        {R"({"cmd":"tap","widget":7})", "\"widget\" must be a string"},
        {R"({"cmd":"tap","widget":"button_nothing"})", "no widget named \"button_nothing\""},
        {R"({"cmd":"tap","widget":"button_game_menu"})", "is not shown"},
        {R"({"cmd":"tap","widget":"text_title_exit"})", "is not a widget"},
        {R"({"cmd":"release","widget":"button_main_start"})", "is not pressed"},
        {R"({"cmd":"drag","widget":"button_main_start","value":0.5})", "is not a slider"},
        {R"({"cmd":"key","key":"NoSuchKey"})", "unknown key name"},
        {R"({"cmd":"key","key":"a","action":"hold"})", "\"action\" must be"},
        {R"({"cmd":"pad","axis":"sideways","value":1})", "unknown pad axis"},
        {R"({"cmd":"pad","axis":"lefttrigger","value":-1})", "must lie in [0, 1]"},
        {R"({"cmd":"pad"})", "pad needs either"},
        {R"({"cmd":"tilt","x":"left"})", "\"x\" must be a number"},
        {R"({"cmd":"wait"})", "wait needs either"},
        {R"({"cmd":"wait","frames":-3})", "\"frames\" must be a whole number"},
        {R"({"cmd":"until","timeout":1})", "until needs a condition"},
        {R"({"cmd":"until","menu_state":10,"timeout":0.1})", "timed out after 0.1 s"},
        {R"({"cmd":"screenshot","file":"x.png"})", "needs a window"},
        {R"({"cmd":"autopilot"})", "needs \"on\""},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    lines.push_back("");  // blank: no reply
    lines.push_back(R"({"cmd":"tap","widget":"button_main_settings"})");
    const ScriptRun run = RunTentowns(lines, "--headless");
    ASSERT_EQ(run.replies.size(), cases.size() + 1) << run.errors;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Json& r = run.replies[i];
        ASSERT_TRUE(r.is_object()) << cases[i].line;
        EXPECT_EQ(r["ok"], false) << cases[i].line;
        EXPECT_EQ(r["line"], i + 1);
        const std::string error = r.value("error", "");
        EXPECT_EQ(error.rfind("line " + std::to_string(i + 1) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(cases[i].error), std::string::npos)
            << cases[i].line << " -> " << error;
    }
    EXPECT_TRUE(run.replies.back()["ok"]) << "the run went on";
    EXPECT_EQ(run.replies.back()["line"], cases.size() + 2);
    EXPECT_EQ(run.replies.back()["menu_state"], 2);
    EXPECT_EQ(run.exit, 1);
}

TEST(DriverErrors, AScriptThatCannotBeReadOrClashesStopsAtOnce) {
    const std::string dir = FreshDir().string();
    const std::string base = Quote(TENTOWNS_BINARY) + " --headless --data-dir " + Quote(dir);
    const std::string missing = base + " --script " + Quote(dir + "/none.jsonl") + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(missing.c_str())), 2);
    const std::string clash = base + " --level 0 --autopilot --script - </dev/null 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(clash.c_str())), 2);
}

TEST(DriverErrors, TheGamesOwnQuitEndsTheRunWithoutReadingOn) {
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"tap","widget":"button_main_exit"})",
            R"({"cmd":"tap","widget":"button_exit_yes"})",
            R"({"cmd":"state"})",
        },
        "--headless");
    ASSERT_EQ(run.replies.size(), 2u) << run.errors;
    EXPECT_TRUE(run.replies[1]["ok"]);
    EXPECT_EQ(run.exit, 0);
}

}  // namespace
}  // namespace tt
