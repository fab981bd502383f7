// Where the mod keeps its blueprints in the game folder, as the mod's scripts
// name them: the simulated game's own knowledge of the mod, for whatever
// drives it (the tool, the tests, the benchmarks).
#pragma once

#include <string>

namespace korvane {

// The folder of the ten slot folders, relative to the game folder; slot n is
// this folder followed by n.
constexpr char kBlueprintsFolder[] = "Data/Plexor/Plugins/Quillmere/blueprints/";

// kBlueprintsFolder without its closing separator.
inline std::string BlueprintsFolderPath() {
    return std::string(kBlueprintsFolder, sizeof kBlueprintsFolder - 2);
}

// Slot n's folder as scripts pass it to StoreDataToBlueprint.
inline std::string SlotFolder(int n) {
    return kBlueprintsFolder + std::to_string(n);
}

}  // namespace korvane
