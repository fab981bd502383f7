// Which slot folders a store may clear. Clearing removes everything in the
// folder, so it must never start at a root, at the game's working folder or
// at a folder that holds it, however a script spells the folder.
#pragma once

#include <string>

namespace quillmere {

// The slot folder without trailing separators ("/" and "\" alike), the form
// in which the writer clears it and builds paths below it.
std::string SlotFolderPath(const std::string& slotFolder);

// Whether a store may clear `slot` (as SlotFolderPath gives it). Refused: an
// empty path, one whose last part is "." or "..", a root, and any spelling
// that reaches the working folder or a folder holding it, decided on the
// folder the system resolves, links followed. A folder that does not exist
// yet may be used.
bool IsClearableSlotFolder(const std::string& slot);

}  // namespace quillmere
