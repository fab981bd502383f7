/*
 * Checks a blueprint's plugins against the player's load order and renders the outcome two ways.
 * CheckCompatibility gathers plugin names, first from the required list and then from each
 * readable item, and counts the items per plugin. It then keeps only the plugins the player lacks,
 * with their presence and item counts. CompatibilitySummary turns that result into the text
 * section and CompatibilityJson into a JSON object. Both only read the Compatibility they are
 * given.
 */
#include "compatibility.h"

#include <map>

#include "readback_json.h"
#include "text_format.h"

namespace korvane_tool {

namespace {

// CheckCompatibility stores only Inactive or Absent presences, so any value other than Inactive
// stands for absent here.
const char* StateName(PluginPresence presence) {
    return presence == PluginPresence::Inactive ? "inactive" : "absent";
}

const char* StateText(PluginPresence presence) {
    return presence == PluginPresence::Inactive ? "not active" : "not in the load order";
}

}  // namespace

Compatibility CheckCompatibility(const Readback& r, const PlayerPlugins& plugins) {
    std::vector<std::string> needed;
    std::map<std::string, std::size_t> itemsOf;
    // need records each plugin once. `needed` keeps the order in which plugins are first seen, and
    // the map serves both as the seen-set and as the per-plugin item count. A plugin taken only
    // from the required list stays at 0 items.
    auto need = [&](const std::string& plugin) {
        if (!itemsOf.count(plugin)) {
            needed.push_back(plugin);
            itemsOf[plugin] = 0;
        }
    };
    // A reader that returned None adds nothing, so a blueprint with neither list needs 0 plugins
    // and counts as all present.
    if (!r.pluginsRequired.isNone) {
        for (const korvane::ScriptValue& p : r.pluginsRequired.elements) need(p.s);
    }
    if (!r.items.isNone) {
        for (const korvane::ScriptValue& item : r.items.elements) {
            // An item without the expected fields is skipped: it adds no plugin and never counts
            // toward itemsNotPlaced.
            if (!IsUsableStruct(item, ItemLabels().size())) continue;
            const std::string& plugin = item.elements[kItemPlugin].s;
            // Example: required [A], items naming A, B, A give needed = [A, B], with 2 items of A
            // and 1 of B.
            need(plugin);
            ++itemsOf[plugin];
        }
    }
    Compatibility c;
    // pluginsNeeded counts every distinct plugin, present or not.
    c.pluginsNeeded = needed.size();
    for (const std::string& plugin : needed) {
        const PluginPresence presence = plugins.Presence(plugin);
        if (presence == PluginPresence::Present) continue;
        c.missing.push_back({plugin, presence, itemsOf[plugin]});
        // Only missing plugins add to the total: in the example, with A present and B absent,
        // itemsNotPlaced is 1.
        c.itemsNotPlaced += itemsOf[plugin];
    }
    return c;
}

std::string CompatibilitySummary(const Compatibility& c, const std::string& loadOrderName) {
    std::string out = "Load order        " + loadOrderName + ": ";
    if (c.AllPresent())
        return out + Format("all %zu plugins the blueprint needs are present\n", c.pluginsNeeded);
    out += Format("%zu of %zu plugins the blueprint needs missing\n", c.missing.size(),
                  c.pluginsNeeded);
    for (const MissingPlugin& m : c.missing) {
        // Names and states are padded to 30 and 22 characters. A longer name is not cut; it shifts
        // that row's later columns right.
        out += Format("  %-30s %-22s %zu item%s\n", m.plugin.c_str(), StateText(m.presence),
                      m.items, m.items == 1 ? "" : "s");
    }
    out += Format("  %zu item%s would not be placed\n", c.itemsNotPlaced,
                  c.itemsNotPlaced == 1 ? "" : "s");
    return out;
}

std::string CompatibilityJson(const Compatibility& c) {
    // The JSON is built by hand. Only the plugin name needs escaping, since the state is a fixed
    // word and the counts are digits.
    std::string out = "{\"missing\": [";
    for (std::size_t k = 0; k < c.missing.size(); ++k) {
        const MissingPlugin& m = c.missing[k];
        // A separator comes before every entry but the first.
        out += (k ? ", " : "") + std::string("{\"plugin\": ") + JsonString(m.plugin) +
               ", \"state\": \"" + StateName(m.presence) +
               "\", \"items\": " + std::to_string(m.items) + "}";
    }
    out += "], \"items_not_placed\": " + std::to_string(c.itemsNotPlaced) + "}";
    return out;
}

}  // namespace korvane_tool
