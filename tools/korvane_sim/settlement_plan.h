// A settlement seen from above, made from what the readers returned: where
// each object stands and which way it faces, what kind of object it is, its
// plugin, and the counts the picture's legend shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blueprint_readback.h"
#include "compatibility.h"

namespace korvane_tool {

// What an object is, by its flags; an object with several flags is of the
// first kind in this order that it has.
enum class ItemKind { FarmAnimal, Settler, Turret, Generator, Powered, Other };
constexpr std::size_t kItemKindCount = 6;
// "farm animal", "settler", ... as the legend names them.
const char* KindLabel(ItemKind kind);
// "farm-animal", "settler", ... as the picture's classes name them.
const char* KindClass(ItemKind kind);

struct PlanMark {
    double x = 0, y = 0;      // game units: X to the east, Y to the north
    float heading = 0;        // rotZ, degrees clockwise from north
    bool placed = false;      // x and y are finite numbers
    bool hasHeading = false;  // heading is a finite number
    ItemKind kind = ItemKind::Other;
    std::size_t plugin = 0;  // index into SettlementPlan::plugins
    bool missing = false;    // its plugin is missing from the player's load order
    std::string name, pluginName, formId;
};

struct PlanPlugin {
    std::string name;
    std::size_t items = 0;
    bool missing = false;
};

struct SettlementPlan {
    std::string settlement, player, worldspace, worldspaceIdentifier, exportDate;
    int32_t headerItemCount = 0;      // what the header says
    std::vector<PlanMark> items;      // the items the readers returned, in order
    std::size_t unreadableItems = 0;  // None elements among them, not drawn
    bool hasWorkshop = false;
    PlanMark workshop;
    // Every plugin the items name, most items first (ties: first seen first).
    std::vector<PlanPlugin> plugins;
    std::array<std::size_t, kItemKindCount> kinds{};  // items of each kind
    const Compatibility* compatibility = nullptr;     // when a load order was given
};

// The plan of what the readers returned.
SettlementPlan MakePlan(const Readback& readback, const Compatibility* compatibility);

}  // namespace korvane_tool
