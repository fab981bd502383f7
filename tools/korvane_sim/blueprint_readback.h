// A blueprint as the mod's scripts receive it: the results of the five
// reader natives, and the names the mod gives the members of its structs.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game_session.h"

namespace korvane_tool {

struct Readback {
    korvane::ScriptValue header;           // BlueprintHeader, or None
    korvane::ScriptValue pluginsRequired;  // String[], or None
    korvane::ScriptValue workshop;         // WorkshopData, or None
    korvane::ScriptValue items;            // SettlementItem[], or None
    korvane::ScriptValue extraProps;       // ExtraProperties[], or None
};

// A script's call of one of the plug-in's natives.
using NativeCall = std::function<korvane::ScriptValue(
    const std::string& native, const std::vector<korvane::ScriptValue>& args)>;

// Calls GetBlueprintHeader, GetPluginsRequired, GetWorkshopData,
// GetItemsFromBlueprint and GetExtraPropsFromBlueprint with the path.
Readback ReadBlueprint(const NativeCall& call, const std::string& path);
Readback ReadBlueprint(korvane::GameSession& game, const std::string& path);

// Member positions in the mod's structs, found by name in the mod's script
// declarations (as the game declares the structs from them).
extern const std::size_t kExportDate, kItemCount, kPlayer, kVersion, kSettlement, kWorldId,
    kWorldIdDec, kWorldName, kWorldPlugin;
extern const std::size_t kWorkshopId, kWorkshopIdDec, kWorkshopBaseDec, kWorkshopPlugin;
extern const std::size_t kItemPlugin, kItemFormId, kItemFormIdDec, kItemName;
// posX, posY, posZ and rotX, rotY, rotZ.
using Axes = std::array<std::size_t, 3>;
extern const Axes kWorkshopPos, kWorkshopRot, kItemPos, kItemRot;
// The position in ExtraProperties of the scenario's flag f (kFlagNames[f]).
std::size_t FlagMember(std::size_t flag);

// Member names of the mod's structs, in declaration order.
const std::vector<std::string>& HeaderLabels();
const std::vector<std::string>& WorkshopLabels();
const std::vector<std::string>& ItemLabels();
const std::vector<std::string>& ExtraPropertiesLabels();

// A struct's members laid out in the order of its labels, from their values
// by name; every label must have one.
std::vector<korvane::ScriptValue> ByLabels(
    const std::vector<std::string>& labels,
    const std::map<std::string, korvane::ScriptValue>& valuesByName);

// A struct (or a struct element of an array) that the script can use: not a
// None, and of the expected member count.
bool IsUsableStruct(const korvane::ScriptValue& v, std::size_t members);

}  // namespace korvane_tool
