// korvane-sim show: a blueprint as the readers hand it to scripts, its plan
// as a picture, and whether the player's load order has its plugins.
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "command_line.h"
#include "compatibility.h"
#include "load_order.h"
#include "plan_svg.h"
#include "readback_json.h"
#include "readback_summary.h"
#include "result_output.h"
#include "settlement_plan.h"

namespace korvane_tool {

namespace {

constexpr char kUsage[] =
    "usage: korvane-sim show BLUEPRINT [--game-dir DIR] [--plugin PATH] [--json]\n"
    "                        [--svg FILE] [--load-order FILE [--with-addons]]\n"
    "\n"
    "Calls GetBlueprintHeader, GetPluginsRequired, GetWorkshopData,\n"
    "GetItemsFromBlueprint and GetExtraPropsFromBlueprint with BLUEPRINT (a path\n"
    "relative to the game folder, as scripts pass it) and prints what they\n"
    "return: a summary, or with --json one JSON object {\"header\",\n"
    "\"plugins_required\", \"workshop\", \"items\", \"extra_props\"} whose structs\n"
    "are keyed by the mod's member names (null for a None result).\n"
    "\n"
    "--svg FILE writes the settlement's plan as an SVG picture: every object\n"
    "seen from above (east to the right, north up) with a tick for its heading,\n"
    "coloured by plugin and shaped by kind, its name, plugin and form id as a\n"
    "tooltip; the workshop; a legend with the counts and a scale bar.\n"
    "\n"
    "--load-order FILE is the player's plugin list, one file name a line: the\n"
    "game's own list (a leading \"*\" marks an active plugin, and a plugin\n"
    "listed without it is switched off) or a plain list of names; lines\n"
    "starting with \"#\" and blank lines are ignored, names compare without\n"
    "regard to case. Korvane.esm always counts as present; the add-on masters\n"
    "(DLC*.esm), which the game's list leaves out, count as present when listed\n"
    "or with --with-addons. show then adds which plugins the blueprint needs\n"
    "that are missing, with the number of objects that would not be placed\n"
    "(with --json: the member \"compatibility\"), and --svg marks those objects.\n"
    "FILE paths of --svg and --load-order are relative to where you are.\n"
    "\n"
    "Exit status: 0 when the header was read (and, with --load-order, every\n"
    "plugin is present); 1 when GetBlueprintHeader returned None (the reason is\n"
    "in the debug log) or the picture could not be written; 2 for a usage error\n"
    "or a load order that cannot be read; 4 when plugins are missing.\n";

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int RunShow(const Arguments& args) {
    int code = kExitOk;
    const auto options = ParseOptions(args,
                                      {.command = "show",
                                       .plugin = true,
                                       .json = true,
                                       .plan = true,
                                       .positionalCount = 1,
                                       .positionalName = "the blueprint"},
                                      &code);
    if (!options) return code;
    if (options->help) {
        Print(kUsage);
        return kExitOk;
    }
    // Both files are the player's, named from where they stand: settle them
    // before the game enters its folder.
    std::string error;
    std::optional<PlayerPlugins> playerPlugins;
    if (!options->loadOrder.empty()) {
        playerPlugins = PlayerPlugins::Read(options->loadOrder, options->withAddOns, &error);
        if (!playerPlugins) return Fail(error, kExitUsage);
    }
    std::filesystem::path svgPath;
    if (!options->svg.empty()) {
        std::error_code failed;
        svgPath = std::filesystem::absolute(options->svg, failed);
        if (failed) return Fail(options->svg + ": " + failed.message(), kExitUsage);
    }

    auto game = korvane::GameSession::Open({.gameDir = options->gameDir, .plugin = options->plugin},
                                           &error);
    if (!game) return Fail(error);
    try {
        const std::string& path = options->positional[0];
        const Readback readback = ReadBlueprint(*game, path);
        std::optional<Compatibility> compatibility;
        // Without a header there is no blueprint to check.
        if (playerPlugins && !readback.header.isNone)
            compatibility = CheckCompatibility(readback, *playerPlugins);
        const Compatibility* check = compatibility ? &*compatibility : nullptr;
        if (options->json) {
            Print(ReadbackJson(readback, check));
        } else {
            std::string summary = ReadbackSummary(path, readback);
            if (check) summary += CompatibilitySummary(*check, options->loadOrder);
            Print(summary);
        }
        if (readback.header.isNone) return kExitFailed;
        if (!svgPath.empty() && !WriteFile(svgPath, PlanSvg(MakePlan(readback, check)))) {
            return Fail(options->svg + ": cannot write the picture");
        }
        return check && !check->AllPresent() ? kExitPluginsMissing : kExitOk;
    } catch (const std::exception& e) {
        return Fail(std::string("the game refused a call: ") + e.what());
    }
}

}  // namespace korvane_tool
