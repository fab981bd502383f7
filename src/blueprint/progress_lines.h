// The progress lines of the export natives, the writer and the readers, each
// printed from its section's rows: "PapyrusQuillmere::NATIVE [#N ]" and then
// "<section>.<member>:<value>" for every row, separated by ";". Texts print
// up to a first zero byte, Int values as signed numbers, Float values as
// FloatText writes them.
#pragma once

#include <cstdint>
#include <string>

#include "blueprint/blueprint_structs.h"
#include "blueprint/pending_export.h"

namespace quillmere {

// From the pending export. The header line also lists the required plugins,
// at their key's place among the rows: "header.plugins_required:[a;b]".
void LogHeaderLine(const char* native, const PendingExport& record);
void LogWorkshopLine(const char* native, const PendingWorkshop& workshop);
void LogItemLine(const char* native, int32_t number, const PendingItem& item);
void LogFlagLine(const char* native, int32_t number, const PendingFlags& flags);

// The plugins a reader found, joined by ";" as the header line joins them.
void LogPluginsLine(const char* native, const std::string& joined);

// From the structs the readers hand to scripts.
void LogHeaderLine(const char* native, const BlueprintHeader& header);
void LogWorkshopLine(const char* native, const WorkshopData& workshop);
void LogItemLine(const char* native, int32_t number, const SettlementItem& item);
void LogFlagLine(const char* native, int32_t number, const ExtraProperties& flags);

}  // namespace quillmere
