// tentowns: command line, window or headless, the run loop.
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    tt::Options options;
    if (auto code = tt::ParseOptions(argc, argv, options)) return *code;
    return tt::RunGame(options);
}
