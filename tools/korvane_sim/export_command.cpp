// korvane-sim export: a scenario's settlement exported through the natives.
#include "commands.h"
#include "result_output.h"
#include "settlement_export.h"

namespace korvane_tool {

int RunExport(const Options& options, GameStarter& game) {
    std::string error;
    // The scenario is read before the game starts, so its path resolves from the caller's folder;
    // a bad scenario exits with 2.
    const auto scenario = ReadScenario(options.positional[0], &error);
    if (!scenario) return Fail(error, kExitUsage);

    const ExportOutcome outcome = ExportSettlement(game.Start(), *scenario);
    // Only `stored` is checked. On success stdout carries just the blueprint's name, one line.
    if (!outcome.stored)
        return Fail("StoreDataToBlueprint returned false for " + outcome.slotFolder +
                    " (see the debug log)");
    Print(outcome.blueprint + "\n");
    return kExitOk;
}

}  // namespace korvane_tool
