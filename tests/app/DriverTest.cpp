// The scripted driver, black box: the real binary runs a script and its replies are checked.
// Whole player paths, the documented example session, and the errors of bad lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// What one run of the binary left behind. The caller sets dir before RunCommand, which puts
// stderr.txt in that folder and returns the same struct filled in.
struct ScriptRun {
    // Stays -1 when the shell could not be started or did not end by a normal exit, a value no
    // test here expects.
    int exit = -1;
    // One entry for each line of standard output, in order; a line that is not JSON is kept as a
    // discarded value, so the count and the positions still hold.
    std::vector<Json> replies;
    std::string errors;  // standard error
    std::string dir;     // the data directory, kept for later runs of the same test
};

// Makes one literal shell word. A single quote inside closes the quoting, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'. An empty string becomes '', which the shell still
// passes on as an argument; the script test with an empty name relies on that.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The process id keeps test binaries running side by side apart, the counter the calls within one
// binary: the first folder ends in -1, the next in -2. Process ids come round again, so a folder
// left by an earlier run is removed first.
fs::path FreshDir() {
    static int count = 0;
    const fs::path dir = fs::temp_directory_path() / ("tt-driver-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs command (its standard error to the run's folder) and reads its replies into run.
ScriptRun RunCommand(const std::string& shell, ScriptRun run) {
    // The redirection goes at the end of the shell text, so in a pipeline it takes the standard
    // error of the last command; callers therefore put tentowns last. The file starts empty at
    // each run, even in a folder used before.
    const fs::path errors = fs::path(run.dir) / "stderr.txt";
    const std::string command = shell + " 2>" + Quote(errors.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    // fgets hands over at most 4095 characters at a time, so a long reply arrives in pieces. They
    // are joined first and cut into lines afterwards.
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // pclose waits for the shell to end, so it comes after the output has been read through, and
    // before stderr.txt is opened below. For a pipeline the status is that of its last command.
    const int status = ::pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream replies(text);
    // parse is told not to throw, so stray output becomes a discarded value that a test can report
    // with the rest of the run.
    for (std::string line; std::getline(replies, line);)
        run.replies.push_back(Json::parse(line, nullptr, false));
    std::ifstream err(errors);
    run.errors.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

// The command that starts tentowns as on a fresh machine: nothing configured (no config.ini,
// no TENTOWNS_ variables), settings in dir.
std::string Tentowns(const std::string& dir) {
    // The configuration folder lies inside dir and does not exist until a test creates it. The
    // text ends with a complete argument, so callers append their options after a space; the
    // advert key test also looks for the quoted binary in it to insert a variable in front.
    return "env -u TENTOWNS_ADS_APPLICATION_KEY -u TENTOWNS_URL_MORE -u TENTOWNS_URL_RATE "
           "-u TENTOWNS_URL_VK XDG_CONFIG_HOME=" +
           Quote(dir + "/config") + " " + Quote(TENTOWNS_BINARY) + " --data-dir " + Quote(dir);
}

// Runs tentowns with the script lines and the options (a fresh data directory unless dir is
// given).
ScriptRun RunTentowns(const std::vector<std::string>& lines, const std::string& options,
                      const std::string& dir = {}) {
    ScriptRun run;
    // Passing the dir of an earlier run starts the game on the data that run stored; the script
    // and the error file in it are overwritten.
    run.dir = dir.empty() ? FreshDir().string() : dir;
    const fs::path script = fs::path(run.dir) / "script.jsonl";
    {
        // The block closes the stream, and so flushes the script to disk, before the binary opens
        // it.
        std::ofstream out(script);
        for (const std::string& line : lines) out << line << "\n";
    }
    return RunCommand(Tentowns(run.dir) + " " + options + " --script " + Quote(script.string()),
                      run);
}

// Serves the replies to both widgets and state, which carry the same list. A reply without one
// gives no names instead of an exception.
std::vector<std::string> WidgetNames(const Json& reply) {
    std::vector<std::string> names;
    for (const Json& w : reply.value("widgets", Json::array())) names.push_back(w["name"]);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The text of the shown label named name in a state reply; empty when none is shown.
std::string ShownText(const Json& state, const std::string& name) {
    // The first label of that name wins. A shown label with an empty text gives the same result as
    // one not shown, so a comparison with "" cannot tell the two apart.
    for (const Json& t : state.value("texts", Json::array()))
        if (t["name"] == name) return t["text"];
    return {};
}

// The `which`-th ```jsonl block of docs/driver.md: 1 the example session, 2 its replies.
std::vector<std::string> DocBlock(int which) {
    // A page that cannot be opened gives an empty list, as does a block number past the last one;
    // the tests check the size before they use the lines.
    std::ifstream doc(std::string(TT_SOURCE_DIR) + "/docs/driver.md");
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(doc, line);) {
        // Each opening fence counts which down, and the block whose fence brings it to 0 is taken.
        // For which = 2 the first fence leaves 1, so that block's lines match no branch and are
        // passed over; the second leaves 0. A closing fence lacks the jsonl and is not counted.
        if (!inside && line == "```jsonl") {
            inside = --which == 0;
        } else if (inside && line.rfind("```", 0) == 0) {
            break;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}
std::vector<std::string> ExampleSession() {
    return DocBlock(1);
}

// Whether a documented reply, shortened with "…" where it leaves fields or list entries out,
// matches the reply of the run: every field it shows has the run's value; a shortened list
// shows the run's first entries.
bool Shows(const Json& doc, const Json& run, bool shortened, std::string& where) {
    // The comparison goes down through objects and lists together. On a mismatch the innermost key
    // is written to where and each object on the way out puts its own key in front, so a wrong
    // index inside level reads level.index. Lists add nothing to the path.
    if (doc.is_object()) {
        if (!run.is_object()) return false;
        // shortened belongs to the whole reply line and applies at every depth. Without it a field
        // the run has and the page lacks is a difference too, which comparing the documented
        // fields alone would not show.
        if (!shortened && doc.size() != run.size()) return false;
        for (const auto& [key, value] : doc.items()) {
            // contains has to come first: run is const, and the const [] of the JSON library must
            // not be used with a missing key.
            if (!run.contains(key) || !Shows(value, run[key], shortened, where)) {
                where = key + (where.empty() ? "" : "." + where);
                return false;
            }
        }
        return true;
    }
    if (doc.is_array()) {
        // A documented list longer than the run's fails in either mode, which also keeps run[i]
        // below within its range.
        if (!run.is_array() || doc.size() > run.size()) return false;
        if (!shortened && doc.size() != run.size()) return false;
        for (std::size_t i = 0; i < doc.size(); ++i)
            if (!Shows(doc[i], run[i], shortened, where)) return false;
        return true;
    }
    // Strings, booleans and null must be equal; numbers are compared by value, so a documented 1
    // matches a 1.0 from the run.
    return doc == run;
}

// A documented reply as JSON, its "…" left out.
Json DocReply(std::string line) {
    // The forms with a comma go first, so that no comma is left dangling: {"ok":true,…} becomes
    // {"ok":true} and […,2] becomes [2]. If the bare mark were cut first, the comma would stay and
    // the parse would fail.
    for (const std::string cut : {",…", "…,", "…"})
        for (std::size_t at; (at = line.find(cut)) != std::string::npos;)
            line.erase(at, cut.size());
    return Json::parse(line, nullptr, false);
}

// [SECTION] The documented example

TEST(DriverExample, TheDocumentedSessionRunsHeadless) {
    // The commands are read from the page itself, so editing the example there changes what this
    // test runs, including the fixed reply position used below.
    const std::vector<std::string> session = ExampleSession();
    ASSERT_GE(session.size(), 10u) << "docs/driver.md lost its example session";
    const ScriptRun run = RunTentowns(session, "--headless --seed 1");
    // Has to stop the test on failure, since session and replies are walked with one index from
    // here on. A blank line in the example would fail here as well, because it gets no reply.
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
    // Replies count from 0 and script lines from 1, so this is the answer to the fifteenth command
    // of the example.
    const Json& state = run.replies[14];
    EXPECT_EQ(state["menu_state_name"], "CHECKPOINT");
    EXPECT_TRUE(state["level"]["finish"]);
    EXPECT_EQ(run.replies.back()["menu_state"], 5);
    // The refused tap does not stop the session, but it is remembered: the run goes through to its
    // last command and then ends with 1 instead of 0.
    EXPECT_EQ(run.exit, 1) << "a command failed";

    // The replies the page shows are the run's, frames and states alike.
    const std::vector<std::string> documented = DocBlock(2);
    ASSERT_EQ(documented.size(), session.size()) << "one documented reply a command";
    for (std::size_t i = 0; i < documented.size(); ++i) {
        // Looked up in the raw line, because DocReply removes the mark. One mark anywhere loosens
        // the comparison for the whole reply; a reply without it must match field for field.
        const bool shortened = documented[i].find("…") != std::string::npos;
        const Json doc = DocReply(documented[i]);
        ASSERT_FALSE(doc.is_discarded()) << documented[i];
        std::string where;
        EXPECT_TRUE(Shows(doc, run.replies[i], shortened, where))
            << "line " << i + 1 << " differs at " << where << "\n  docs: " << documented[i]
            << "\n  run:  " << run.replies[i].dump().substr(0, 2000);
    }
}

// In a window frames take real time: the session up to its long drive, and a picture.
TEST(DriverExample, TheDocumentedSessionRunsWindowed) {
    std::vector<std::string> session = ExampleSession();
    // Cuts at the first command that mentions the autopilot and drops everything from there on, so
    // the long drive is not waited for in real time.
    const auto drive = std::find_if(session.begin(), session.end(), [](const std::string& l) {
        return l.find("autopilot") != std::string::npos;
    });
    // Without such a command the erase below would remove nothing and the whole session would run
    // in the window.
    ASSERT_NE(drive, session.end());
    session.erase(drive, session.end());
    const fs::path shot = FreshDir() / "shot.png";
    // The path is pasted into the JSON as it stands, which works as long as the temporary folder's
    // name has no quote or backslash in it.
    session.push_back(R"({"cmd":"screenshot","file":")" + shot.string() + R"("})");
    session.push_back(R"({"cmd":"state"})");
    const ScriptRun run = RunTentowns(session, "--size 640x360");
    ASSERT_EQ(run.replies.size(), session.size()) << run.errors;
    for (const Json& r : run.replies) EXPECT_TRUE(r["ok"]) << r.dump();
    // The size tells a written picture from an empty file; file_size throws when the file is
    // missing, which fails the test too.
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
    // Checked for the whole run first: after a refused tap the later states would belong to
    // another screen and their failures would mislead.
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
    // More than 20 here gives the check after the restart its meaning, where the position must be
    // back below 1.
    EXPECT_GT(driving["level"]["position"].get<double>(), 20.0) << "the autopilot drove on";
    EXPECT_GT(driving["car"]["speed_kmh"].get<double>(), 10.0);
    EXPECT_GT(driving["traffic"].get<int>(), 0);
    EXPECT_TRUE(Has(WidgetNames(driving), "button_game_menu"));
    EXPECT_EQ(ShownText(driving, "text_display_distance"), "2 km") << "the display's readouts";
    EXPECT_EQ(ShownText(driving, "text_title_main"), "") << "only what is shown";

    const Json& paused = run.replies[9];
    EXPECT_EQ(paused["menu_state_name"], "MENU");
    EXPECT_EQ(paused["canvases"], Json::array({"canvas_menu"}));
    EXPECT_EQ(paused["time_scale"], 0.0);

    // Settings from the pause menu: stored at once, the game still paused.
    const Json& set = run.replies[12];
    // The stored setting and the volume in the audio state are checked separately, so a drag that
    // is saved but not applied, or applied but not saved, fails.
    EXPECT_NEAR(set["prefs"]["music"].get<double>(), 0.2, 0.01);
    EXPECT_NEAR(set["audio"]["music_volume"].get<double>(), 0.2, 0.01);
    // Compared with the state taken before the tap, so the test does not depend on the numbers of
    // the steering modes, only on the tapped one not being the mode already set.
    EXPECT_NE(set["prefs"]["input"], paused["prefs"]["input"]) << "the steering mode changed";
    EXPECT_EQ(set["menu_state_name"], "MENU");
    EXPECT_EQ(set["time_scale"], 0.0);

    const Json& restarted = run.replies[15];
    EXPECT_EQ(restarted["menu_state_name"], "GAME");
    EXPECT_EQ(restarted["time_scale"], 1.0);
    EXPECT_LT(restarted["level"]["position"].get<double>(), 1.0) << "back at the start";

    EXPECT_EQ(run.replies[16]["menu_state"], 12);
    // Leaving the drive has to undo the pause as well: time runs at 1 again, the level has stopped
    // and there is no car, while the music volume set in the pause menu is kept.
    const Json& map = run.replies[19];
    EXPECT_EQ(map["menu_state_name"], "MAP");
    EXPECT_EQ(map["time_scale"], 1.0);
    EXPECT_FALSE(map["level"]["running"]);
    EXPECT_TRUE(map["car"].is_null());
    EXPECT_EQ(map["prefs"]["level"], Json::array({0, 0})) << "quitting keeps the level to drive";
    EXPECT_NEAR(map["prefs"]["music"].get<double>(), 0.2, 0.01);
    EXPECT_EQ(run.exit, 0);
}

// Two runs on one data folder. The first drives level 0 to its finish, goes back through the map
// to the main menu and erases the game; the second only asks for the state, to see what was
// stored.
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
    // The level block and the prefs differ here on purpose: index stays 0 for the level just
    // driven, while the stored level has already moved on to 1.
    const Json& checkpoint = run.replies[3];
    EXPECT_EQ(checkpoint["menu_state_name"], "CHECKPOINT");
    EXPECT_EQ(checkpoint["canvases"], Json::array({"canvas_game", "canvas_checkpoint"}));
    EXPECT_EQ(checkpoint["time_scale"], 0.0);
    EXPECT_TRUE(checkpoint["level"]["finish"]);
    EXPECT_EQ(checkpoint["level"]["index"], 0) << "the level driven, not the next one";
    EXPECT_EQ(checkpoint["level"]["distance"], 2000);
    EXPECT_EQ(checkpoint["prefs"]["level"], Json::array({1, 0})) << "driver A drives level 1 next";
    EXPECT_EQ(checkpoint["prefs"]["start"], 0);
    EXPECT_EQ(checkpoint["achievements"]["counters"][6], 2000) << "the distance counted";
    EXPECT_EQ(run.replies[4]["menu_state"], 5);

    // The reverse of a first start: with progress stored, Continue and New game are shown and
    // Start is not. After the erasure below, the choice turns round again.
    const std::vector<std::string> main = WidgetNames(run.replies[6]);
    EXPECT_TRUE(Has(main, "button_main_continue"));
    EXPECT_TRUE(Has(main, "button_main_new_game"));
    EXPECT_FALSE(Has(main, "button_main_start"));

    const Json& fresh = run.replies[9];
    EXPECT_EQ(fresh["menu_state_name"], "MAIN");
    EXPECT_EQ(fresh["prefs"]["level"], Json::array({0, 0}));
    EXPECT_EQ(fresh["prefs"]["start"], 1);
    // The run was started with --time 0.8, so a 0.5 cannot be left over from its options.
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
    // A press holds until its release, so the waits in between are time spent with the pedal down:
    // 4 s before the first state and 1.5 s more while tilted. The throttle is let go before the
    // brake is pressed, and the tilt stays on to the end.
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
    // Gears are numbered from reverse: 0 is R, 1 is N and 2 is first, so one tap up from neutral
    // gives 2.
    EXPECT_EQ(going["gear"], 2) << "first gear";
    EXPECT_GT(going["speed_kmh"].get<double>(), 20.0);
    const Json& stopped = run.replies[9]["car"];
    EXPECT_LT(stopped["speed_kmh"].get<double>(), 1.0) << "the brake held";
    // Both positions come from the same run, the earlier one taken just before the tilt, so the
    // difference is what the car moved sideways since then.
    EXPECT_GT(stopped["x"].get<double>(), going["x"].get<double>() + 2.0) << "tilted to the right";
}

// The last level finished: the route starts over for the driver, and the state still names
// the level that was driven, with its length.
TEST(DriverPaths, TheLastFinishReportsTheLevelDrivenNotTheFirstAgain) {
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"autopilot","on":true})",
            R"({"cmd":"until","menu_state":17,"timeout":2000})",
            R"({"cmd":"state"})",
            R"({"cmd":"tap","widget":"button_congratulations_ok"})",
            R"({"cmd":"state"})",
        },
        "--headless --seed 1 --level 8 --ads nofill");
    ASSERT_EQ(run.replies.size(), 5u) << run.errors;
    for (const Json& r : run.replies) ASSERT_TRUE(r["ok"]) << r.dump();
    // The same facts must hold on the congratulations screen and after leaving it for the main
    // menu, so both states go through one set of checks: the level block still says 8 when the
    // driver's stored level is already 0.
    for (const Json* state : {&run.replies[2], &run.replies[4]}) {
        const Json& level = (*state)["level"];
        EXPECT_TRUE(level["finish"]);
        EXPECT_EQ(level["index"], 8);
        EXPECT_EQ(level["distance"], 6600);
        EXPECT_EQ((*state)["prefs"]["level"][0], 0) << "driver A starts the route again";
        EXPECT_EQ((*state)["prefs"]["finish"][0], 1);
    }
    EXPECT_EQ(run.replies[2]["menu_state_name"], "CONGRATULATIONS");
    EXPECT_EQ(run.replies[4]["menu_state_name"], "MAIN");
}

// A fresh machine, nothing configured: the car driven off the road asks for help itself, Yes
// plays the house video, and once it has run its close button says so; closed, the car
// stands upright at the right edge of the road at the route position it had reached, braked,
// with new traffic. In Russian, to see the texts follow the language.
TEST(DriverPaths, AStuckCarIsRescuedByTheHouseVideoWithNothingConfigured) {
    // The throttle and the tilt are let go as soon as help is offered; still held, they would
    // drive the car again once it is back on the road, and the last state expects it to stand. The
    // two waits span the video: 5 s into it, then past its end.
    const ScriptRun run = RunTentowns(
        {
            R"({"cmd":"tap","widget":"button_game_gear_up"})",     // 1
            R"({"cmd":"press","widget":"button_game_throttle"})",  // 2
            R"({"cmd":"tilt","x":1.0})",                           // 3 off the road
            R"({"cmd":"until","menu_state":11,"timeout":60})",     // 4 the help offer
            R"({"cmd":"release","widget":"button_game_throttle"})", R"({"cmd":"tilt","x":0})",
            R"({"cmd":"state"})",                           // 7
            R"({"cmd":"tap","widget":"button_help_yes"})",  // 8
            R"({"cmd":"wait","seconds":5})",                // 9
            R"({"cmd":"state"})",                           // 10 the video runs
            R"({"cmd":"wait","seconds":11})",               // 11
            R"({"cmd":"state"})",                           // 12 over
            R"({"cmd":"tap","widget":"ads_close"})",        // 13
            R"({"cmd":"state"})",                           // 14 rescued
        },
        "--headless --mobile --seed 1 --level 0 --language ru");
    ASSERT_EQ(run.replies.size(), 14u) << run.errors;
    for (const Json& r : run.replies) ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(run.errors.find("ADS:"), std::string::npos) << run.errors;

    // The state from before the rescue is kept for the end of the test, where the car's new place
    // is compared with the route position given here.
    const Json& offer = run.replies[6];
    EXPECT_EQ(offer["menu_state_name"], "HELP");
    EXPECT_LT(offer["car"]["height"].get<double>(), 0.0) << "below the road";
    EXPECT_FALSE(offer["adverts"]["keyed"]);
    EXPECT_TRUE(offer["adverts"]["rewarded_loaded"]) << "no key, and still a video";
    EXPECT_EQ(ShownText(offer, "text_report_help_a"), "Вернуть машину на трассу?");

    const Json& playing = run.replies[9];
    EXPECT_TRUE(playing["adverts"]["showing_rewarded"]);
    EXPECT_TRUE(Has(WidgetNames(playing), "ads_close")) << "it may be closed early";
    EXPECT_EQ(ShownText(playing, "ads_close_text"), "") << "the cross alone while it runs";
    // After 5 s the countdown reads 10, which makes the video 15 s long; the next wait of 11 s
    // ends at 16 s, just past it.
    EXPECT_EQ(ShownText(playing, "ads_countdown_text"), "10");

    const Json& over = run.replies[11];
    EXPECT_EQ(over["menu_state_name"], "HELP") << "nothing until it is closed";
    EXPECT_EQ(ShownText(over, "ads_close_text"), "Теперь видео можно закрыть");
    EXPECT_EQ(ShownText(over, "ads_countdown_text"), "");
    // Limited to the advert's own labels, since the help question ends in a real question mark and
    // would fail this check.
    for (const Json& t : over["texts"])  // a glyph the font lacks draws as "?"
        if (t["name"].get<std::string>().starts_with("ads_")) {
            EXPECT_EQ(t["text"].get<std::string>().find('?'), std::string::npos) << t.dump();
        }

    const Json& rescued = run.replies[13];
    EXPECT_EQ(rescued["menu_state_name"], "GAME");
    EXPECT_EQ(rescued["time_scale"], 1.0);
    const Json& car = rescued["car"];
    // Works out as 3.75 * 2 * 0.5 = 3.75, plus 0.5625, which is 4.3125. These values are exact in
    // binary, so the comparison can be strict, where the positions below need a tolerance.
    EXPECT_DOUBLE_EQ(car["x"].get<double>(), 0.5625 + 3.75 * 2 * 0.5) << "beside the right edge";
    // The target is the level's position from the offer and not the car's own z, because the two
    // differ while the car lies off the road.
    EXPECT_NEAR(car["z"].get<double>(), offer["level"]["position"].get<double>(), 0.05)
        << "at the route position it had reached, 10 m ahead of where it lay";
    EXPECT_NEAR(car["height"].get<double>(), 0.6, 0.05) << "car kind 0's start height";
    EXPECT_NEAR(car["roll"].get<double>(), 0.0, 1e-3);
    EXPECT_LT(car["speed_kmh"].get<double>(), 1.0);
    EXPECT_GT(rescued["traffic"].get<int>(), 0) << "new traffic";
    EXPECT_EQ(run.exit, 0);
}

// The advert key: none is needed, one in config.ini or the environment is used (the
// environment's over the file's), and --ads still brings the network's failures.
TEST(DriverPaths, TheAdvertKeyComesFromConfigurationAndTheFailuresFromTheOption) {
    const std::string KEY = "00112233445566778899aabbccddeeff0011223344556677";
    // Each case gives the line written to config.ini, the value of the environment variable and
    // extra options, then what the state must report: whether a key is in use, and whether both
    // kinds of advert are loaded. The two are independent: no key still loads, and a key with
    // nofill does not.
    const struct {
        const char* what;
        std::string file, env, options;
        bool keyed, loads;
    } cases[] = {
        {"nothing configured", "", "", "", false, true},
        {"a key in config.ini", "ADS_APPLICATION_KEY=" + KEY, "", "", true, true},
        {"a key in the environment", "", KEY, "", true, true},
        {"a bad key in the environment over a good one in the file", "ADS_APPLICATION_KEY=" + KEY,
         "NOT-A-KEY", "", true, true},
        {"offline", "", "", "--ads offline", false, false},
        {"no fill", "", KEY, "--ads nofill", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRun run;
        // A folder for each case, since config.ini lies in it and one case's key would otherwise
        // be found by the next.
        run.dir = FreshDir().string();
        fs::create_directories(run.dir + "/config/tentowns");
        // The path is the one XDG_CONFIG_HOME in Tentowns leads to. The stream is a temporary,
        // closed at the end of the statement, so the file is complete before the binary starts.
        std::ofstream(run.dir + "/config/tentowns/config.ini") << c.file << "\n";
        const std::string script = run.dir + "/script.jsonl";
        // The wait gives the adverts 5 s to load or to fail before the state is read; asked at
        // once, a case that should load might not have done so yet.
        std::ofstream(script) << R"({"cmd":"wait","seconds":5})"
                                 "\n"
                                 R"({"cmd":"state"})"
                                 "\n";
        // An empty value sets no variable at all, which is not the same as setting it to nothing.
        const std::string env =
            c.env.empty() ? "" : "TENTOWNS_ADS_APPLICATION_KEY=" + Quote(c.env) + " ";
        // The environment is set after Tentowns clears it.
        std::string command = Tentowns(run.dir);
        // env handles its -u options first and the assignments after them, so a value placed right
        // before the binary survives the clearing. With no value an empty string is inserted and
        // the command stays as it was.
        command.insert(command.find(Quote(TENTOWNS_BINARY)), env);
        run = RunCommand(command + " --headless " + c.options + " --script " + Quote(script), run);
        ASSERT_EQ(run.replies.size(), 2u) << run.errors;
        const Json& adverts = run.replies[1]["adverts"];
        EXPECT_EQ(adverts["keyed"], c.keyed) << run.errors;
        EXPECT_EQ(adverts["rewarded_loaded"], c.loads);
        EXPECT_EQ(adverts["interstitial_loaded"], c.loads);
        // Holds for each case, including those in which the key was read and used.
        EXPECT_EQ(run.errors.find(KEY), std::string::npos) << "the key is never printed";
    }
}

// [SECTION] Errors: every bad line gets its error reply and the run goes on

TEST(DriverErrors, BadLinesAreAnsweredAndTheRunGoesOn) {
    // One script line and a piece of the message it must produce; a piece is enough, so the rest
    // of the wording can change without touching the table.
    struct Case {
        std::string line;
        std::string error;  // a part of the reply's error
    };
    // The cases share one process and run in this order, without a window and from the main menu.
    // Several depend on that: the game's pause button is not shown there, a screenshot has no
    // window to take, and the button to release was never pressed.
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {"[1,2]", "a command is a JSON object"},
        {R"({"widget":"button_main_start"})", "needs a string \"cmd\""},
        {R"({"cmd":5})", "needs a string \"cmd\""},
        {R"({"cmd":null})", "needs a string \"cmd\""},
        {R"({"cmd":["tap"],"widget":"button_main_start"})", "needs a string \"cmd\""},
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
        {R"({"cmd":"wait","frames":2.5})", "\"frames\" must be a whole number"},
        {R"({"cmd":"wait","frames":0.001})", "\"frames\" must be a whole number"},
        {R"({"cmd":"wait","frames":"3"})", "\"frames\" must be a number"},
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
    // A good command after the bad ones shows that none of them ended the run or left it stuck;
    // the exit code still records that some failed.
    EXPECT_TRUE(run.replies.back()["ok"]) << "the run went on";
    EXPECT_EQ(run.replies.back()["line"], cases.size() + 2);
    EXPECT_EQ(run.replies.back()["menu_state"], 2);
    EXPECT_EQ(run.exit, 1);
}

// A script is a regular file, a pipe or standard input. Anything else, or a name that opens
// nothing, stops the run before any reply with exit code 2 and one line on stderr.
TEST(DriverErrors, AScriptThatIsNotAFileOrAPipeStopsAtOnce) {
    // The cases can share a folder because no run should get as far as storing anything; the
    // folder itself also serves as the script that is a directory.
    const std::string dir = FreshDir().string();
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"an endless device", "/dev/zero"},
        {"a directory", dir},
        {"a file that cannot be read", "/proc/self/mem"},
        {"an empty name", ""},
        {"a missing file", dir + "/none.jsonl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRun run;
        run.dir = dir;
        // Standard input is empty, so a run that fell back to reading it would end at once instead
        // of waiting for a terminal.
        run = RunCommand(Tentowns(dir) + " --headless --script " + Quote(c.script) + " </dev/null",
                         run);
        // 2 means the run never began, as opposed to the 1 of a run in which a command was
        // refused.
        EXPECT_EQ(run.exit, 2);
        EXPECT_TRUE(run.replies.empty());
        // Counting newlines checks that there is exactly one message and that its line is ended.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    // A script and the autopilot option cannot be combined; this too has to be turned down with 2,
    // although the script named here, standard input, could be read.
    ScriptRun clash;
    clash.dir = dir;
    clash = RunCommand(Tentowns(dir) + " --headless --level 0 --autopilot --script - </dev/null",
                       clash);
    EXPECT_EQ(clash.exit, 2);
}

TEST(DriverErrors, PipesAndStandardInputAreReadLikeFiles) {
    const std::string dir = FreshDir().string();
    // Opening a named pipe for writing blocks until someone opens it for reading. The writer is
    // therefore put in the background; in the foreground the shell would wait on it and never
    // start tentowns.
    const std::string fifo = dir + "/commands";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The two commands are separated by a newline but the text does not end in one, and printf
    // '%s' adds none.
    const std::string lines = R"({"cmd":"tap","widget":"button_main_settings"})"
                              "\n"
                              R"({"cmd":"state"})";
    ScriptRun run;
    run.dir = dir;
    // The last line without its newline still counts.
    run = RunCommand("(printf '%s' " + Quote(lines) + " > " + Quote(fifo) + " &) ; " +
                         Tentowns(dir) + " --headless --script " + Quote(fifo),
                     run);
    ASSERT_EQ(run.replies.size(), 2u) << run.errors;
    EXPECT_EQ(run.replies[1]["menu_state_name"], "SETTINGS");
    EXPECT_EQ(run.exit, 0);
    ScriptRun piped;
    piped.dir = dir;
    // tentowns stands last in the pipeline, so its output, its errors and its exit status are the
    // ones RunCommand collects.
    piped = RunCommand(
        "printf '%s' " + Quote(lines) + " | " + Tentowns(dir) + " --headless --script -", piped);
    ASSERT_EQ(piped.replies.size(), 2u) << piped.errors;
    EXPECT_EQ(piped.replies[1]["menu_state_name"], "SETTINGS");
}

// A line past 1 MiB gets its error reply and is read past, not kept: 200 MB of it on a pipe
// leave the process's memory as it was, and the next line runs.
TEST(DriverErrors, ALineLongerThanAMebibyteIsSkippedUnkept) {
    const std::string dir = FreshDir().string();
    ScriptRun run;
    run.dir = dir;
    const std::string state = Quote(R"({"cmd":"state"})");
    // The braces join the outputs into one stream of three lines: a state, a wait command with a
    // 200,000,000 character string in it, and a state again. tr turns the zero bytes into the
    // letter a, so the long line is well-formed JSON and its length is what gets it refused.
    run = RunCommand("{ echo " + state +
                         "; printf '{\"cmd\":\"wait\",\"x\":\"'; head -c 200000000 "
                         "/dev/zero | tr '\\0' a; echo '\"}'; echo " +
                         state + "; } | " + Tentowns(dir) + " --headless --script -",
                     run);
    ASSERT_EQ(run.replies.size(), 3u) << run.errors;
    EXPECT_FALSE(run.replies[1]["ok"]);
    EXPECT_EQ(run.replies[1]["line"], 2);
    EXPECT_NE(run.replies[1]["error"].get<std::string>().find("longer than 1048576 bytes"),
              std::string::npos)
        << run.replies[1].dump();
    ASSERT_TRUE(run.replies[2]["ok"]);
    EXPECT_EQ(run.replies[2]["line"], 3);
    // The same figure from the states on either side of the long line, so what the process needed
    // to start up cancels out.
    const long before = run.replies[0]["memory_kb"], after = run.replies[2]["memory_kb"];
    // The limit is 51,200 kB. Keeping the line would add about 195,000 kB (200,000,000 / 1024),
    // well above it, while ordinary growth between two commands has room.
    EXPECT_LT(after - before, 50 * 1024) << "kilobytes grown while the line went by";
    EXPECT_EQ(run.exit, 1);
}

// Three commands go in and two replies come out: confirming the exit is still answered, then the
// run ends with 0 and the state command is never carried out.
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
