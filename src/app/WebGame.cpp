#include "app/WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/DriverCommands.h"
#include "app/DriverRun.h"
#include "app/Game.h"
#include "app/WindowFocus.h"
#include "platform/input/Input.h"

namespace tt {

namespace {

struct WebGame {
    GameRun run;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<driver::Driver> driver;
    int lines = 0;      // the page's driver lines so far, numbered as a script's
    std::string reply;  // the last reply, read by the page before the next command
};

WebGame* game = nullptr;  // lives as long as the page

void Frame() {
    if (game->loop->RunFrame()) return;
    emscripten_cancel_main_loop();
    const int code = FinishGame(game->run);
    MAIN_THREAD_EM_ASM(
        {
            if (Module.ttEnded) Module.ttEnded($0);
        },
        code);
}

// A hidden tab stops the browser's frames; to the game it is a window that lost the focus,
// so that the drive pauses and the sound holds as on the desktop.
void HiddenTabLosesFocus(Input& input) {
    input.AddListener([](const SDL_Event& e) {
        if (e.type != SDL_WINDOWEVENT) return;
        const Uint8 to = e.window.event == SDL_WINDOWEVENT_HIDDEN  ? SDL_WINDOWEVENT_FOCUS_LOST
                         : e.window.event == SDL_WINDOWEVENT_SHOWN ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                   : 0;
        if (!to) return;
        SDL_Event focus = e;
        focus.window.event = to;
        SDL_PushEvent(&focus);
    });
}

void PushKey(SDL_Keycode key, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

}  // namespace

int RunGameInBrowser(const Options& options) {
    game = new WebGame;
    GameRun& run = game->run;
    if (auto code = BuildGame(run, options)) return *code;
    StartGame(run);
    HiddenTabLosesFocus(*run.scene.GetService<Input>());
    game->loop = std::make_unique<FrameLoop>(run.scene, run.loop);
    // The page's commands run fixed frames, so that a script plays the same on any machine.
    driver::DriverOptions driverOptions;
    driverOptions.headless = true;
    game->driver = std::make_unique<driver::Driver>(run.scene, run.refs, driverOptions);
    if (options.autopilot) game->driver->Execute({{"cmd", "autopilot"}, {"on", true}});
    // The browser paces the frames (once per display frame, none while the tab is hidden).
    emscripten_set_main_loop(Frame, 0, false);
    MAIN_THREAD_EM_ASM({
        if (Module.ttStarted) Module.ttStarted();
    });
    return 0;
}

}  // namespace tt

// The page's side: window.tentowns (web/page.js) calls these.
extern "C" {

// One line of the --script protocol; returns its reply line, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tt_command(const char* line) {
    if (!tt::game || !tt::game->driver)
        return "{\"ok\":false,\"error\":\"the game has not started\"}";
    tt::game->reply =
        tt::driver::ReplyLine(tt::driver::RunLine(*tt::game->driver, line, ++tt::game->lines));
    return tt::game->reply.c_str();
}

// The browser's back gesture: the back key, as Escape is on the desktop.
EMSCRIPTEN_KEEPALIVE void tt_back() {
    tt::PushKey(SDLK_ESCAPE, SDL_KEYDOWN);
    tt::PushKey(SDLK_ESCAPE, SDL_KEYUP);
}

// The motion sensor in units of gravity along the screen's axes (x to the right edge), as the
// desktop's accelerometer reads.
EMSCRIPTEN_KEEPALIVE void tt_tilt(float x, float y, float z) {
    if (!tt::game) return;
    if (auto* input = tt::game->run.scene.GetService<tt::Input>())
        input->InjectAcceleration(tt::Vec3(x, y, z));
}

// Whether the game runs its frames (the page hides its loading bar then).
EMSCRIPTEN_KEEPALIVE int tt_ready() {
    return tt::game && tt::game->loop ? 1 : 0;
}
}
