// The staged store of a pending export into a slot folder.
#pragma once

#include <functional>
#include <string>

#include "blueprint/pending_export.h"

namespace quillmere {

// Writes the record as a blueprint into `slotFolder` (a path relative to the
// game folder, as scripts name it); true when the whole file was written,
// false (with an error line) otherwise, the slot's previous blueprint then
// left as it was.
bool StoreBlueprint(const PendingExport& record, const std::string& slotFolder);

// The staged store behind StoreBlueprint, on the file system alone: writes
// the text `document` gives as `fileName` into `slotFolder`, with the same
// checks, log lines and result. `document` runs once the file is created.
bool StoreBlueprintFile(const std::string& slotFolder, const std::string& fileName,
                        const std::function<std::string()>& document);

}  // namespace quillmere
