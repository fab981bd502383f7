// The skeleton every korvane-sim command runs in: find the command, parse
// its arguments, answer --help, run its work with a game started on demand,
// and turn every failure into a message and the exit status.
#pragma once

#include "command_line.h"

namespace korvane_tool {

// args: everything after the program's name. Returns the exit status.
int RunCommandLine(const Arguments& args);

}  // namespace korvane_tool
