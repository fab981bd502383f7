// Whether a blueprint's plugins are in the player's load order: the plugins
// the game would not load, and how many of the blueprint's objects need
// each, that is, would not be placed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "blueprint_readback.h"
#include "load_order.h"

namespace korvane_tool {

struct MissingPlugin {
    std::string plugin;
    PluginPresence presence;  // Inactive or Absent
    std::size_t items = 0;    // objects of the blueprint that need it
};

struct Compatibility {
    std::size_t pluginsNeeded = 0;  // required plugins and plugins items name
    std::vector<MissingPlugin> missing;
    std::size_t itemsNotPlaced = 0;

    bool AllPresent() const { return missing.empty(); }
};

// The plugins GetPluginsRequired lists, then any other plugin an item of
// GetItemsFromBlueprint names, checked against the player's plugins.
Compatibility CheckCompatibility(const Readback& readback, const PlayerPlugins& plugins);

// The section `show` prints; loadOrderName names the player's list.
std::string CompatibilitySummary(const Compatibility& c, const std::string& loadOrderName);

// The member `show --json` adds: {"missing": [{"plugin", "state", "items"}],
// "items_not_placed"}.
std::string CompatibilityJson(const Compatibility& c);

}  // namespace korvane_tool
