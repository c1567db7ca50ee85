// Every test binary runs without a display or a sound card, whether started by ctest or by hand.
// A variable already set (a test run under a real driver, the wave writer) is left alone.
#include <cstdlib>

namespace {

const bool kEnvironment = [] {
#ifdef __EMSCRIPTEN__
    return true;  // the browser's page is the display and the sound card
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
