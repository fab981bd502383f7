/*
 * Parses one command's arguments against its OptionSet in a single left-to-right pass. An option
 * that the set does not allow falls through to the unknown-option error. An option that takes a
 * value takes it from the next argument, and at most positionalCount bare arguments are kept.
 * Every error goes through UsageError, which prints the message and supplies the exit status.
 */
#include "command_line.h"

#include "commands.h"

namespace korvane_tool {

std::optional<Options> ParseOptions(const Arguments& args, const OptionSet& set, int* exitCode) {
    Options options;
    const std::string command = set.command;
    auto usage = [&](const std::string& message) {
        *exitCode = UsageError(command + ": " + message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing i, so the loop never reads it again as an
        // option. At the end of args it returns false and leaves out untouched, which the callers
        // report as a missing value.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--game-dir" && set.gameDir) {
            if (!value(&options.gameDir) || options.gameDir.empty())
                return usage("--game-dir needs a folder");
        } else if (arg == "--plugin" && set.plugin) {
            if (!value(&options.plugin) || options.plugin.empty())
                return usage("--plugin needs a path");
        } else if (arg == "--scenario" && set.scenario) {
            if (!value(&options.scenario) || options.scenario.empty())
                return usage("--scenario needs a file");
        } else if (arg == "--svg" && set.plan) {
            if (!value(&options.svg) || options.svg.empty()) return usage("--svg needs a file");
        } else if (arg == "--load-order" && set.plan) {
            if (!value(&options.loadOrder) || options.loadOrder.empty())
                return usage("--load-order needs a file");
        } else if (arg == "--with-addons" && set.plan) {
            options.withAddOns = true;
        } else if (arg == "--long" && set.longListing) {
            options.longListing = true;
        } else if (arg == "--json" && set.json) {
            options.json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option '" + arg + "'");
        } else if (options.positional.size() < set.positionalCount) {
            options.positional.push_back(arg);
        } else {
            return usage("unexpected argument '" + arg + "'");
        }
    }
    // With --help the missing positional is not an error, so "show --help" parses without a
    // blueprint.
    if (!options.help && options.positional.size() < set.positionalCount)
        return usage(std::string("missing ") + set.positionalName);
    // Checked after the loop, so --with-addons may come before or after --load-order.
    if (options.withAddOns && options.loadOrder.empty())
        return usage("--with-addons needs --load-order");
    return options;
}

}  // namespace korvane_tool
