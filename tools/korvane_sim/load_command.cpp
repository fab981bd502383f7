// korvane-sim load: the game's start-up sequence with the plug-in.
#include <map>

#include "commands.h"
#include "game_session.h"
#include "result_output.h"
#include "text_format.h"

namespace korvane_tool {

namespace {

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

// The option set is ignored: only --plugin PATH and --help are accepted, and a repeated --plugin
// keeps the last path. --help returns at once, so the words after it are never checked. Any other
// word sets *exitCode to 2 and yields nullopt.
std::optional<Options> ParseLoadArguments(const Arguments& args, const OptionSet&, int* exitCode) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--plugin") {
            // A trailing --plugin has no path to take.
            if (i + 1 >= args.size()) {
                *exitCode = UsageError("--plugin needs a path");
                return std::nullopt;
            }
            options.plugin = args[++i];
        } else if (args[i] == "--help") {
            options.help = true;
            return options;
        } else {
            *exitCode = UsageError("load: unexpected argument '" + args[i] + "'");
            return std::nullopt;
        }
    }
    return options;
}

// The start-up is the point here, so load starts its game itself and reports
// every step, however far it got.
int RunLoad(const Options& arguments, GameStarter&) {
    // An empty --plugin means the default plug-in path.
    const std::string path =
        arguments.plugin.empty() ? korvane::DefaultPluginPath() : arguments.plugin;
    korvane::GameSession game;
    korvane::LoadOptions options;
    Print(Format("plug-in: %s\n", path.c_str()));
    std::string error;
    // Start's own result and error text go unused; every outcome is read from Report() afterwards,
    // so the report reflects however far start-up got.
    game.Start({.plugin = path, .load = options}, &error);
    const korvane::LoadReport& report = game.Report();
    // If the plug-in never loaded, no later step has anything to report, so load exits with 1.
    if (!report.loaded) {
        return Fail("cannot load the plug-in: " + report.error);
    }
    Print(Format("query: returned %s; description version %u, name \"%s\", version %u\n",
                 report.queryReturned ? "true" : "false", report.descriptionVersion,
                 report.descriptionName.c_str(), report.descriptionVersionNumber));
    // `options` is never filled in, so the handle printed is LoadOptions' default.
    Print(Format("plug-in handle asked: %s (given %u)\n", YesNo(report.pluginHandleAsked),
                 options.pluginHandle));
    Print(Format("load: returned %s; registration callback offered: %s, accepted: %s\n",
                 report.loadReturned ? "true" : "false", YesNo(report.callbackOffered),
                 YesNo(report.callbackAccepted)));
    const bool registered = game.Registered();
    const korvane::Host& host = game.Host();
    std::map<std::string, int> perClass;
    // A std::map keeps the per-class counts in class-name order for printing.
    for (const korvane::RegisteredFunction& f : host.Functions()) ++perClass[f.className];
    Print(Format("register: %s; %zu natives registered", registered ? "returned true" : "not done",
                 host.Functions().size()));
    for (const auto& [className, count] : perClass)
        Print(Format(", %d of class %s", count, className.c_str()));
    Print(Format("\nlog: %s\n", korvane::DebugLogPath().c_str()));
    // The exit status rests only on registration: 0 when it happened, 1 otherwise, even when every
    // earlier step succeeded.
    return registered ? 0 : 1;
}

}  // namespace korvane_tool
