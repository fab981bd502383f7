// korvane-sim show: a blueprint as the readers hand it to scripts, its plan
// as a picture, and whether the player's load order has its plugins.
#include <filesystem>
#include <fstream>
#include <optional>

#include "commands.h"
#include "compatibility.h"
#include "load_order.h"
#include "plan_svg.h"
#include "readback_json.h"
#include "readback_summary.h"
#include "result_output.h"
#include "settlement_plan.h"

namespace korvane_tool {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int RunShow(const Options& options, GameStarter& game) {
    // Both files are the player's, named from where they stand: settle them
    // before the game enters its folder.
    std::string error;
    std::optional<PlayerPlugins> playerPlugins;
    if (!options.loadOrder.empty()) {
        playerPlugins = PlayerPlugins::Read(options.loadOrder, options.withAddOns, &error);
        if (!playerPlugins) return Fail(error, kExitUsage);
    }
    std::filesystem::path svgPath;
    if (!options.svg.empty()) {
        std::error_code failed;
        svgPath = std::filesystem::absolute(options.svg, failed);
        if (failed) return Fail(options.svg + ": " + failed.message(), kExitUsage);
    }

    const std::string& path = options.positional[0];
    const Readback readback = ReadBlueprint(game.Start(), path);
    std::optional<Compatibility> compatibility;
    // Without a header there is no blueprint to check.
    if (playerPlugins && !readback.header.isNone)
        compatibility = CheckCompatibility(readback, *playerPlugins);
    const Compatibility* check = compatibility ? &*compatibility : nullptr;
    if (options.json) {
        Print(ReadbackJson(readback, check));
    } else {
        std::string summary = ReadbackSummary(path, readback);
        if (check) summary += CompatibilitySummary(*check, options.loadOrder);
        Print(summary);
    }
    if (readback.header.isNone) return kExitFailed;
    if (!svgPath.empty() && !WriteFile(svgPath, PlanSvg(MakePlan(readback, check)))) {
        return Fail(options.svg + ": cannot write the picture");
    }
    return check && !check->AllPresent() ? kExitPluginsMissing : kExitOk;
}

}  // namespace korvane_tool
