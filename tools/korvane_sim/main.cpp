// korvane-sim: the simulated game on the command line. It loads the plug-in
// the way the game's extender does and drives it as the mod's scripts would.
#include <cstdio>

#include "command_runner.h"
#include "result_output.h"

int main(int argc, char** argv) {
    using namespace korvane_tool;
    SeparatePluginOutput();
#ifdef _WIN32
    // msvcrt buffers redirected output fully and loses it on a crash.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#endif
    return RunCommandLine(Arguments(argv + 1, argv + argc));
}
