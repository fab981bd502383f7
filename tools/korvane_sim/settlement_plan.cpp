/*
 * Turns what the readers returned into a settlement plan. The header and workshop fields are
 * filled only when their structs are usable. Each usable item becomes a mark with its position,
 * heading, kind and plugin, and the mark's kind is read from the extra-properties array at the
 * same index. Plugins are gathered in first-seen order, then sorted by item count. Each mark's
 * plugin index is then remapped so it points into the sorted plan.plugins.
 */
#include "settlement_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "scenario.h"

namespace korvane_tool {

namespace {

using korvane::ScriptValue;

// Flags are tested in ItemKind's order, so an object flagged both actor and turret is a Settler. A
// props struct that is None or too short gives Other.
ItemKind KindOf(const ScriptValue& props) {
    if (!IsUsableStruct(props, ExtraPropertiesLabels().size())) return ItemKind::Other;
    const auto set = [&](Flag f) { return props.elements[FlagMember(f)].i != 0; };
    if (set(kFarmAnimal)) return ItemKind::FarmAnimal;
    if (set(kActor)) return ItemKind::Settler;
    if (set(kTurret)) return ItemKind::Turret;
    if (set(kGenerator)) return ItemKind::Generator;
    if (set(kPowered)) return ItemKind::Powered;
    return ItemKind::Other;
}

// A NaN or infinite x or y leaves the mark unplaced, but the numbers are still stored. Only the
// third rotation axis is read, as the heading.
void Place(PlanMark& mark, const ScriptValue& s, const Axes& pos, const Axes& rot) {
    mark.x = s.elements[pos[0]].f;
    mark.y = s.elements[pos[1]].f;
    mark.heading = s.elements[rot[2]].f;
    mark.placed = std::isfinite(mark.x) && std::isfinite(mark.y);
    mark.hasHeading = std::isfinite(mark.heading);
}

}  // namespace

// Indexed by the enum's value, so this array must list labels in ItemKind's order; KindClass
// relies on the same rule.
const char* KindLabel(ItemKind kind) {
    static const char* const labels[] = {"farm animal", "settler",      "turret",
                                         "generator",   "powered item", "other object"};
    return labels[static_cast<std::size_t>(kind)];
}

const char* KindClass(ItemKind kind) {
    static const char* const classes[] = {"farm-animal", "settler", "turret",
                                          "generator",   "powered", "other"};
    return classes[static_cast<std::size_t>(kind)];
}

SettlementPlan MakePlan(const Readback& r, const Compatibility* compatibility) {
    SettlementPlan plan;
    plan.compatibility = compatibility;
    if (IsUsableStruct(r.header, HeaderLabels().size())) {
        const auto& h = r.header.elements;
        plan.settlement = h[kSettlement].s;
        plan.player = h[kPlayer].s;
        plan.worldspace = h[kWorldName].s;
        // Plugin "A.esm" and id "0001" give "A.esm|0001".
        plan.worldspaceIdentifier = h[kWorldPlugin].s + "|" + h[kWorldId].s;
        plan.exportDate = h[kExportDate].s;
        plan.headerItemCount = h[kItemCount].i;
    }

    if (IsUsableStruct(r.workshop, WorkshopLabels().size())) {
        plan.hasWorkshop = true;
        const auto& w = r.workshop.elements;
        plan.workshop.name = "Workshop";
        plan.workshop.pluginName = w[kWorkshopPlugin].s;
        plan.workshop.formId = w[kWorkshopId].s;
        Place(plan.workshop, r.workshop, kWorkshopPos, kWorkshopRot);
    }

    std::set<std::string> missing;
    if (compatibility) {
        for (const MissingPlugin& m : compatibility->missing) missing.insert(m.plugin);
    }
    std::map<std::string, std::size_t> pluginIndex;  // by name, into firstSeen
    std::vector<PlanPlugin> firstSeen;
    const std::vector<ScriptValue> noItems;
    // A None array counts as empty, so a plan made from it has no marks and no plugins.
    const auto& items = r.items.isNone ? noItems : r.items.elements;
    const auto& props = r.extraProps.isNone ? noItems : r.extraProps.elements;
    plan.items.reserve(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        // An unusable item is counted but gets no mark and adds nothing to any plugin's count, so
        // plan.items can be shorter than the array.
        if (!IsUsableStruct(items[k], ItemLabels().size())) {
            ++plan.unreadableItems;
            continue;
        }
        const auto& m = items[k].elements;
        PlanMark mark;
        mark.name = m[kItemName].s;
        mark.pluginName = m[kItemPlugin].s;
        mark.formId = m[kItemFormId].s;
        Place(mark, items[k], kItemPos, kItemRot);
        // The two arrays are parallel: element k of each is the same object.
        mark.kind = k < props.size() ? KindOf(props[k]) : ItemKind::Other;
        mark.missing = missing.count(mark.pluginName) > 0;
        // emplace keeps a name's first index; only a new name appends a plugin entry, which takes
        // its missing flag from the first mark that names it.
        auto [at, added] = pluginIndex.emplace(mark.pluginName, firstSeen.size());
        if (added) firstSeen.push_back({mark.pluginName, 0, mark.missing});
        ++firstSeen[at->second].items;
        mark.plugin = at->second;
        ++plan.kinds[static_cast<std::size_t>(mark.kind)];
        plan.items.push_back(std::move(mark));
    }

    // Most items first; the marks follow their plugin to its new place.
    std::vector<std::size_t> order(firstSeen.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Stable, so ties keep first-seen order. For example, A(2), B(5), C(2) sort to B, A, C, which
    // gives rank A=1, B=0, C=2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return firstSeen[a].items > firstSeen[b].items;
    });
    std::vector<std::size_t> rank(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        rank[order[k]] = k;
        plan.plugins.push_back(firstSeen[order[k]]);
    }
    // Marks still hold first-seen indices until this loop maps them through rank.
    for (PlanMark& mark : plan.items) mark.plugin = rank[mark.plugin];
    return plan;
}

}  // namespace korvane_tool
