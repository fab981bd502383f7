// korvane-sim demo: the main job on the bundled sample settlement. Export it,
// list the slots, show the blueprint, and check that the readers give back
// what was exported.
#include "commands.h"
#include "game_folder.h"
#include "readback_summary.h"
#include "result_output.h"
#include "round_trip_check.h"
#include "settlement_export.h"
#include "slot_listing.h"
#include "text_format.h"

namespace korvane_tool {

namespace {

std::string SampleScenario() {
#if defined(_WIN32)
    return korvane::ProgramFolder() + "\\examples\\sanctuary.json";
#else
    return korvane::ProgramFolder() + "/examples/sanctuary.json";
#endif
}

}  // namespace

int RunDemo(const Options& options, GameStarter& game) {
    // An empty --scenario falls back to the bundled sample.
    const std::string scenarioPath = options.scenario.empty() ? SampleScenario() : options.scenario;
    std::string error;
    const auto scenario = ReadScenario(scenarioPath, &error);
    // The scenario is read before the game starts, so a relative path resolves from the caller's
    // folder; an unreadable one exits with 2.
    if (!scenario) return Fail(error, kExitUsage);

    // Throws CommandFailed when the game cannot start, and the runner turns that into the exit
    // status.
    korvane::GameSession& session = game.Start();
    Print(Format("== Export: %s\n%zu items in batches of %u into slot %d\n", scenarioPath.c_str(),
                 scenario->items.size(), static_cast<unsigned>(scenario->batchSize),
                 scenario->slot));
    const ExportOutcome outcome = ExportSettlement(session, *scenario);
    // Unlike export, the demo also needs a non-empty blueprint name, because every later step
    // reads the blueprint back by that name.
    if (!outcome.stored || outcome.blueprint.empty())
        return Fail("the export failed (see the debug log: " + korvane::DebugLogPath() + ")");
    Print("wrote " + outcome.blueprint + "\ndebug log: " + korvane::DebugLogPath() + "\n");

    // The slot listing comes from the same session, so it shows the slot just written.
    Print("\n== Slots (LoadBlueprintList)\n" + ListSlots(session));

    const Readback readback = ReadBlueprint(session, outcome.blueprint);
    Print("\n== Blueprint, as the readers return it\n" +
          ReadbackSummary(outcome.blueprint, readback));

    // CompareRoundTrip gives one line per difference. All of them are printed before the demo
    // fails with exit 1.
    const std::vector<std::string> differences = CompareRoundTrip(*scenario, readback);
    Print("\n== Round trip\n");
    if (!differences.empty()) {
        std::string out;
        for (const std::string& line : differences) out += "  " + line + "\n";
        Print(out);
        return Fail(Format("round trip FAILED: %zu difference%s", differences.size(),
                           differences.size() == 1 ? "" : "s"));
    }
    // The success line takes its plugin count from what was read back and its item count from the
    // scenario; the two agree once no difference was found.
    Print(
        Format("round trip OK: the header, %zu required plugins, the workshop and %zu items with "
               "their flags read back exactly as exported\n",
               readback.pluginsRequired.elements.size(), scenario->items.size()));
    return kExitOk;
}

}  // namespace korvane_tool
