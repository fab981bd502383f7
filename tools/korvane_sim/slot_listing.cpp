#include "slot_listing.h"

#include "blueprint_readback.h"
#include "mod_folders.h"

namespace korvane_tool {

namespace {

// What a slot holds when it holds no blueprint; a blueprint's file name
// always ends in ".json", so neither is ever one.
bool IsBlueprint(const std::string& entry) {
    return entry != "empty" && entry != "none";
}

std::string HeaderAtAGlance(korvane::GameSession& game, const std::string& path) {
    const korvane::ScriptValue header =
        game.Call("GetBlueprintHeader", {korvane::ScriptValue::String(path)});
    if (!IsUsableStruct(header, HeaderLabels().size()))
        return "no header (see the debug log for why)";
    const auto& m = header.elements;
    const int32_t count = m[kItemCount].i;
    return m[kSettlement].s + ", player " + m[kPlayer].s + ", " + std::to_string(count) +
           (count == 1 ? " item" : " items") + ", exported " + m[kExportDate].s;
}

}  // namespace

std::string ListSlots(korvane::GameSession& game, bool withHeaders) {
    // The mod passes a text the native never reads.
    const korvane::ScriptValue slots =
        game.Call("LoadBlueprintList", {korvane::ScriptValue::String("")});
    if (slots.isNone) return "None\n";
    std::string out;
    for (std::size_t k = 0; k < slots.elements.size(); ++k) {
        const std::string& entry = slots.elements[k].s;
        const std::string slot = std::to_string(k + 1);
        out += slot + ": " + entry;
        if (withHeaders && IsBlueprint(entry))
            out += "  " + HeaderAtAGlance(game, korvane::kBlueprintsFolder + slot + "/" + entry);
        out += "\n";
    }
    return out;
}

}  // namespace korvane_tool
