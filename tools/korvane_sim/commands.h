// The commands of korvane-sim: one table row each, with the command's name,
// what --help shows, the options it takes and its work. Parsing, --help,
// starting the game and turning failures into the exit status are the
// runner's (command_runner.h), written once for every command.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "game_session.h"

namespace korvane_tool {

// Exit codes shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the plug-in reported failure, or a check failed
constexpr int kExitUsage = 2;   // the command could not run as given (arguments, scenario)
// show --load-order: plugins the blueprint needs are missing. Not 3, which
// is what Wine reports for a program that aborted.
constexpr int kExitPluginsMissing = 4;

// Prints "korvane-sim: <message>" and a pointer to --help on stderr; returns 2.
int UsageError(const std::string& message);
// Prints "korvane-sim: <message>" on stderr; returns the given code.
int Fail(const std::string& message, int code = kExitFailed);

// A failure a command's work cannot go on from: the runner prints it as Fail
// does and exits with its code.
class CommandFailed : public std::runtime_error {
  public:
    explicit CommandFailed(const std::string& message, int code = kExitFailed)
        : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

  private:
    int code_;
};

// The game a command plays in, started when the command first asks for it:
// a command settles the caller's files first, named from where the caller
// stands, before the game enters its folder.
class GameStarter {
  public:
    explicit GameStarter(korvane::SessionOptions options) : options_(std::move(options)) {}
    // Throws CommandFailed when the game cannot start.
    korvane::GameSession& Start();
    bool Started() const { return game_ != nullptr; }

  private:
    korvane::SessionOptions options_;
    std::unique_ptr<korvane::GameSession> game_;
};

struct Command {
    const char* name;
    const char* synopsis;  // shown by --help, after the program name
    const char* summary;
    const char* usage;  // shown by COMMAND --help
    OptionSet options;
    bool createsGameDir = false;  // the game folder is made when missing
    // The command's work, once its arguments are parsed; returns the exit code.
    int (*run)(const Options& options, GameStarter& game) = nullptr;
    // How the command reads its arguments (all but load share one way).
    std::optional<Options> (*parse)(const Arguments& args, const OptionSet& set,
                                    int* exitCode) = ParseOptions;
};

// Every command, in the order --help lists them.
const std::vector<Command>& Commands();

// Each command's work.
int RunLoad(const Options& options, GameStarter& game);
int RunExport(const Options& options, GameStarter& game);
int RunList(const Options& options, GameStarter& game);
int RunShow(const Options& options, GameStarter& game);
int RunDemo(const Options& options, GameStarter& game);
// load reads its arguments its own way: --plugin only, --help ends them.
std::optional<Options> ParseLoadArguments(const Arguments& args, const OptionSet& set,
                                          int* exitCode);

}  // namespace korvane_tool
