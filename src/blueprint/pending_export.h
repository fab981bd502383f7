// The pending export: one process-wide record that scripts fill piece by
// piece (Init, SaveHeader, SaveWorkshopData, then batches of items) before
// StoreDataToBlueprint writes it as a blueprint file.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "forms/form_identity.h"
#include "vm/bs_fixed_string.h"

namespace quillmere {

struct PendingWorkshop {
    std::string id;
    int32_t id_dec = 0;
    int32_t baseid_dec = 0;
    std::string plugin = kBaseMaster;
    float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0;
};

// One placed object, as Save128Items hands it over. Texts are the host
// strings' texts, copied once the host string is made.
struct PendingItem {
    std::string plugin_name, FormID, name;
    uint32_t FormID_dec = 0;
    float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0;
};

// One object's flags, as Save128ExtraProps hands them over.
struct PendingFlags {
    uint32_t isPowered = 0, isGenerator = 0, isCreated = 0, isActor = 0, isTurret = 0,
             isFarmAnimal = 0, isTamedCreature = 0;
};

struct PendingExport {
    std::string player_name = "Player";
    std::string export_date;
    uint32_t item_count = 0;
    // Set by Init only; a new export keeps the last one.
    float plugin_version = 1.0f;
    std::string settlement_name = "Unknown Settlement";
    std::string worldspace_id;
    int32_t worldspace_id_dec = 0;
    std::string worldspace_name = "Unknown Worldspace";
    std::string worldspace_plugin = kBaseMaster;
    // The required plugins' texts in the order they were listed (an item's
    // plugin only when no listed one is the same); entry k of
    // plugin_entries is plugin k's host string, which decides sameness.
    std::vector<std::string> plugins_required;
    std::vector<BSFixedString> plugin_entries;
    PendingWorkshop workshop;
    // Item k of the export, across all batches, and its flags (a list of
    // its own: scripts hand flags over separately, and an item without
    // flags has them all 0).
    std::vector<PendingItem> items;
    std::vector<PendingFlags> flags;
    // The items' host strings, held until the next export as they always
    // were: a cache that takes texts differing only in case as the same
    // gives a later text the spelling of the one it still holds, so
    // releasing them earlier could change the texts of later items.
    std::vector<BSFixedString> held_strings;

    // Adds a required plugin unless its host string is already listed.
    void RequirePlugin(BSFixedString entry);
    // Adds a required plugin, listed or not.
    void ListPlugin(BSFixedString entry);

    // Starts a new export: every field but export_date, player_name and
    // plugin_version.
    void Reset();
};

// The record and the lock every export native holds while it reads or
// changes it, so two scripts exporting at once cannot tear it apart.
struct PendingExportAccess {
    std::unique_lock<std::mutex> lock;
    PendingExport& record;
};
PendingExportAccess LockPendingExport();

}  // namespace quillmere
