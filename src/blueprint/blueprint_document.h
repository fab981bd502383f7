// The bytes of a blueprint file, written straight from the pending export.
#pragma once

#include <string>

#include "blueprint/pending_export.h"

namespace quillmere {

// The whole file, laid out as SerializeBlueprint lays out the document the
// record stands for: keys in byte order, indentation 3, a list of plugins
// on one line while it fits within the right margin. The header and the
// workshop are always there; "items" only when the export has items, and
// "plugins_required" only when it lists plugins. An item without flags has
// them all 0.
std::string WriteBlueprintDocument(const PendingExport& record);

// The progress lines a store prints: the workshop, every item and its flags,
// then the header.
void LogStoreProgress(const PendingExport& record);

}  // namespace quillmere
