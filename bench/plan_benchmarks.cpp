// The plan picture of `korvane-sim show --svg` for a large settlement: the
// counts, the compatibility check and the SVG text, from results the five
// readers returned beforehand (Import/N measures those).
#include <stdexcept>
#include <string>

#include "bench_game.h"
#include "benchmarks.h"
#include "blueprint_readback.h"
#include "compatibility.h"
#include "load_order.h"
#include "plan_svg.h"
#include "settlement_plan.h"

namespace quillmere_bench {

void PlanPictureBenchmark(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    BenchGame& game = BenchGame::Get();
    const korvane_tool::Readback readback = korvane_tool::ReadBlueprint(
        [&game](const std::string& native, const std::vector<ScriptValue>& args) {
            return game.Call(native, args);
        },
        game.BlueprintOf(items));
    if (readback.items.isNone || readback.items.elements.size() != static_cast<size_t>(items)) {
        state.SkipWithError("the readers did not return the whole blueprint");
        return;
    }
    // A player without the add-ons: their objects are drawn as missing.
    const auto player = korvane_tool::PlayerPlugins::Parse("", false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto compatibility = korvane_tool::CheckCompatibility(readback, player);
        const std::string svg =
            korvane_tool::PlanSvg(korvane_tool::MakePlan(readback, &compatibility));
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * items);
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}

}  // namespace quillmere_bench
