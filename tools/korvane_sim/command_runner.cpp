/*
 * Dispatches a korvane-sim command line. The first argument picks an entry from the command table,
 * and that entry's parse function handles the rest. The command then runs with a GameStarter,
 * which opens the game session only when Start is first called. Each failure becomes a line on
 * standard error and an exit status. A CommandFailed carries its own code. Any other exception
 * counts as the game refusing a call, but only once a session has been started.
 */
#include "command_runner.h"

#include <cstdio>
#include <stdexcept>

#include "commands.h"
#include "result_output.h"

namespace korvane_tool {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "korvane-sim: %s (see korvane-sim --help)\n", message.c_str());
    return kExitUsage;
}

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "korvane-sim: %s\n", message.c_str());
    return code;
}

// Opens the session on the first call and returns that same session afterwards. When opening
// fails, it throws CommandFailed with the session's error text, and RunCommand turns that into a
// message.
korvane::GameSession& GameStarter::Start() {
    if (!game_) {
        std::string error;
        game_ = korvane::GameSession::Open(options_, &error);
        if (!game_) throw CommandFailed(error);
    }
    return *game_;
}

namespace {

void PrintHelp() {
    std::string help =
        "usage: korvane-sim COMMAND [OPTIONS]\n\nThe simulated Korvane game host.\n\n";
    for (const Command& c : Commands())
        help += std::string("  korvane-sim ") + c.synopsis + "\n      " + c.summary + "\n";
    help +=
        "\n"
        "korvane-sim COMMAND --help tells more. --game-dir is the game's working\n"
        "folder (default: the current folder); slot folders and blueprint paths are\n"
        "relative to it. Without --plugin, the plug-in built beside this program is\n"
        "loaded (libquillmere.so on Linux, quillmere.dll on Windows). What the\n"
        "plug-in prints itself (its debug-log lines) goes to standard error.\n"
        "\n"
        "Exit status: 0 on success; 1 when the plug-in reported failure, the game\n"
        "could not start or a picture could not be written; 2 for a usage error or\n"
        "an unusable input file; 4 when show --load-order finds plugins missing.\n";
    Print(help);
}

// code stays kExitOk unless the parser sets it on a usage error.
int RunCommand(const Command& command, const Arguments& args) {
    int code = kExitOk;
    const std::optional<Options> options = command.parse(args, command.options, &code);
    if (!options) return code;
    if (options->help) {
        Print(command.usage);
        return kExitOk;
    }
    GameStarter game({.gameDir = options->gameDir,
                      .plugin = options->plugin,
                      .createGameDir = command.createsGameDir});
    try {
        return command.run(*options, game);
    } catch (const CommandFailed& failure) {
        // The exit status is the one the failing code chose, through Code().
        return Fail(failure.what(), failure.Code());
    } catch (const std::exception& e) {
        // The game refuses a call it cannot make (an unknown native, a form
        // it does not know) by throwing; anything else is not ours to name.
        if (!game.Started()) throw;
        return Fail(std::string("the game refused a call: ") + e.what());
    }
}

}  // namespace

int RunCommandLine(const Arguments& args) {
    // "help" as a bare word is accepted only in the first position.
    if (args.empty()) return UsageError("no command given");
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp();
        return kExitOk;
    }
    for (const Command& c : Commands()) {
        // args[0], the command's name, is dropped, so the command's parser sees only its own
        // arguments.
        if (name == c.name) return RunCommand(c, Arguments(args.begin() + 1, args.end()));
    }
    return UsageError("unknown command '" + name + "'");
}

}  // namespace korvane_tool
