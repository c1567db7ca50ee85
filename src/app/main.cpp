// tentowns: command line, window or headless, the run loop.
#include "app/Game.h"
#include "app/Options.h"
#ifdef __EMSCRIPTEN__
#include "app/WebGame.h"
#endif

int main(int argc, char** argv) {
    tt::Options options;
    if (auto code = tt::ParseOptions(argc, argv, options)) return *code;
#ifdef __EMSCRIPTEN__
    return tt::RunGameInBrowser(options);
#else
    return tt::RunGame(options);
#endif
}
