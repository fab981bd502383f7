#include "blueprint/pending_export.h"

#include <utility>

namespace quillmere {

void PendingExport::Reset() {
    item_count = 0;
    worldspace_id.clear();
    worldspace_id_dec = 0;
    worldspace_name = "Unknown Worldspace";
    worldspace_plugin = kBaseMaster;
    workshop = PendingWorkshop{};
    settlement_name = "Unknown Settlement";
    items.clear();
    flags.clear();
    held_strings.clear();
    plugins_required.clear();
    plugin_entries.clear();
    ListPlugin(BSFixedString(kBaseMaster));
}

void PendingExport::RequirePlugin(BSFixedString entry) {
    for (const BSFixedString& listed : plugin_entries) {
        if (listed.SameEntry(entry)) return;
    }
    ListPlugin(std::move(entry));
}

void PendingExport::ListPlugin(BSFixedString entry) {
    plugins_required.emplace_back(entry.c_str());
    plugin_entries.push_back(std::move(entry));
}

PendingExportAccess LockPendingExport() {
    static std::mutex mutex;
    // Never destroyed: it holds host string references, and the host may be
    // gone by the time static destructors run at process exit.
    static PendingExport* record = new PendingExport();
    return PendingExportAccess{std::unique_lock<std::mutex>(mutex), *record};
}

}  // namespace quillmere
