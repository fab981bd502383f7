// The natives through which scripts hand a settlement over, piece by piece
// (Init, SaveHeader, SaveWorkshopData, Save128Items, Save128ExtraProps), and
// StoreDataToBlueprint, which writes it. None of the five fails towards the
// script; a piece a script could not supply
// (a None form, a shorter array) keeps the record's defaults instead.
#include "blueprint/export_natives.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "blueprint/blueprint_store.h"
#include "blueprint/progress_lines.h"
#include "common/debug_log.h"
#include "common/float_text.h"
#include "common/platform_files.h"
#include "common/settings.h"
#include "forms/place_names.h"

namespace quillmere {
namespace {

// The version as an integer for the Init line, truncated toward zero; values
// no int can hold are clamped rather than left undefined.
int32_t TruncatedVersion(float version) {
    if (std::isnan(version)) return 0;
    if (version >= 2147483647.0f) return INT32_MAX;
    if (version <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(version);
}

template <typename T>
T ElementOr(const VMArray<T>& array, uint32_t index, T fallback) {
    T value = fallback;
    array.ReadAt(value, index);
    return value;
}

}  // namespace

bool Init(StaticFunctionTag*, TESObjectREFR* player, float version, uint32_t level) {
    auto access = LockPendingExport();
    PendingExport& record = access.record;
    record.Reset();
    if (player != nullptr) {
        if (const char* name = host::ReferenceDisplayName(player)) record.player_name = name;
    }
    record.plugin_version = version;
    debugLevel.store(static_cast<int32_t>(level));
    if (ProgressLinesWanted()) {
        LogMessage("PapyrusQuillmere::Init DebugLevel:%d;PlayerName:%s;pluginVersion:%d",
                   debugLevel.load(), record.player_name.c_str(), TruncatedVersion(version));
    }
    return true;
}

bool SaveHeader(StaticFunctionTag*, uint32_t itemCount, TESForm* worldspace, TESForm* location) {
    auto access = LockPendingExport();
    PendingExport& record = access.record;

    char date[80];
    const std::tm now = platform::LocalTimeNow();
    if (std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &now) == 0) date[0] = '\0';
    record.export_date = date;
    std::printf("%s\n", date);
    std::fflush(stdout);

    record.item_count = itemCount;
    if (location != nullptr) {
        if (StringCacheEntry* name = host::LocationFullName(location)) {
            record.settlement_name = host::StringText(name);
        }
    }
    if (worldspace != nullptr) {
        const uint32_t formId = host::FormId(worldspace);
        record.worldspace_id_dec = static_cast<int32_t>(LocalId(formId));
        record.worldspace_id = LocalIdText(formId);
        record.worldspace_plugin = PluginOfForm(worldspace, record.worldspace_plugin);
        const WorldspaceNaming naming =
            NameWorldspace(record.worldspace_plugin, record.worldspace_id, record.worldspace_name);
        record.worldspace_name = naming.name;
        if (!naming.requiredPlugin.empty()) {
            record.ListPlugin(BSFixedString(std::string(naming.requiredPlugin)));
        }
    }
    if (ProgressLinesWanted()) LogHeaderLine("SaveHeader", record);
    return true;
}

bool SaveWorkshopData(StaticFunctionTag*, TESObjectREFR* workshop, TESForm* base, float posX,
                      float posY, float posZ, float rotX, float rotY, float rotZ) {
    auto access = LockPendingExport();
    PendingExport& record = access.record;
    PendingWorkshop& w = record.workshop;
    if (workshop != nullptr) {
        const uint32_t formId = host::FormId(workshop);
        w.id_dec = static_cast<int32_t>(LocalId(formId));
        w.id = LocalIdText(formId);
    }
    if (base != nullptr) w.baseid_dec = static_cast<int32_t>(LocalId(host::FormId(base)));
    w.posX = posX;
    w.posY = posY;
    w.posZ = posZ;
    w.rotX = rotX;
    w.rotY = rotY;
    w.rotZ = rotZ;
    w.plugin = PluginOfForm(workshop, w.plugin);
    if (w.plugin != kBaseMaster && w.plugin != record.worldspace_plugin) {
        record.ListPlugin(BSFixedString(w.plugin));
    }
    if (ProgressLinesWanted()) LogWorkshopLine("SaveWorkshopData", w);
    return true;
}

bool Save128Items(StaticFunctionTag*, VMArray<TESForm*> forms, VMArray<TESObjectREFR*> refs,
                  VMArray<float> posX, VMArray<float> posY, VMArray<float> posZ,
                  VMArray<float> rotX, VMArray<float> rotY, VMArray<float> rotZ) {
    auto access = LockPendingExport();
    PendingExport& record = access.record;
    std::vector<BSFixedString> batchPlugins;
    const bool logItems = ProgressLinesWanted();

    // One item per element of the forms array, whatever the other arrays
    // hold.
    for (uint32_t i = 0; i < forms.Count(); ++i) {
        TESForm* baseForm = ElementOr<TESForm*>(forms, i, nullptr);
        BSFixedString pluginRequired(PluginOfForm(baseForm, kBaseMaster));
        const uint32_t formId = baseForm != nullptr ? host::FormId(baseForm) : 0;
        const std::string formIdRaw = LocalIdText(formId);
        BSFixedString formIdText(formIdRaw);

        std::string refName = "unknown item";
        if (TESObjectREFR* ref = ElementOr<TESObjectREFR*>(refs, i, nullptr)) {
            if (const char* name = host::ReferenceDisplayName(ref)) refName = name;
        }
        BSFixedString nameText(refName);

        PendingItem& item = record.items.emplace_back();
        item.plugin_name = pluginRequired.c_str();
        item.FormID = formIdText.c_str();
        item.FormID_dec = formId;
        item.name = nameText.c_str();
        item.posX = ElementOr(posX, i, 0.0f);
        item.posY = ElementOr(posY, i, 0.0f);
        item.posZ = ElementOr(posZ, i, 0.0f);
        item.rotX = ElementOr(rotX, i, 0.0f);
        item.rotY = ElementOr(rotY, i, 0.0f);
        item.rotZ = ElementOr(rotZ, i, 0.0f);
        if (logItems) {
            // This line shows the texts as handed over; the file gets the
            // host strings' texts, which a cache that ignores case may
            // spell as an equal text it held first.
            PendingItem shown = item;
            shown.FormID = formIdRaw;
            shown.name = refName;
            LogItemLine("Save128Items", static_cast<int32_t>(i), shown);
        }

        batchPlugins.push_back(pluginRequired);
        record.held_strings.push_back(std::move(pluginRequired));
        record.held_strings.push_back(std::move(formIdText));
        record.held_strings.push_back(std::move(nameText));
    }

    // Each plugin once, in the order an item first used it; the host's
    // string cache decides which names are the same.
    for (BSFixedString& plugin : batchPlugins) record.RequirePlugin(std::move(plugin));
    return true;
}

bool Save128ExtraProps(StaticFunctionTag*, VMArray<uint32_t> isPowered,
                       VMArray<uint32_t> isGenerator, VMArray<uint32_t> isCreated,
                       VMArray<uint32_t> isActor, VMArray<uint32_t> isTurret,
                       VMArray<uint32_t> isFarmAnimal, VMArray<uint32_t> isTamedCreature) {
    auto access = LockPendingExport();
    PendingExport& record = access.record;
    const bool logItems = ProgressLinesWanted();
    // One entry per element of the first array; a shorter array gives 0 for
    // its missing elements.
    for (uint32_t i = 0; i < isPowered.Count(); ++i) {
        PendingFlags& flags = record.flags.emplace_back();
        flags.isPowered = ElementOr(isPowered, i, 0u);
        flags.isGenerator = ElementOr(isGenerator, i, 0u);
        flags.isCreated = ElementOr(isCreated, i, 0u);
        flags.isActor = ElementOr(isActor, i, 0u);
        flags.isTurret = ElementOr(isTurret, i, 0u);
        flags.isFarmAnimal = ElementOr(isFarmAnimal, i, 0u);
        flags.isTamedCreature = ElementOr(isTamedCreature, i, 0u);
        if (logItems) LogFlagLine("Save128ExtraProps", static_cast<int32_t>(i), flags);
    }
    return true;
}

bool StoreDataToBlueprint(StaticFunctionTag*, BSFixedString slotFolder) {
    auto access = LockPendingExport();
    return StoreBlueprint(access.record, slotFolder.c_str());
}

}  // namespace quillmere
