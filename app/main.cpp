/*
 * Parses the command line and runs the game; exits with 2 on bad arguments, 0 after help, else
 * with RunGame's result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "zumbora: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    return RunGame(*parsed.options);
}
