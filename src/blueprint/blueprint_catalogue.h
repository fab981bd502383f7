// LoadBlueprintList: what each of the ten slot folders below the blueprints
// folder holds, as scripts see it before they pick a blueprint to read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "vm/bs_fixed_string.h"
#include "vm/native_function.h"
#include "vm/vm_array.h"

namespace quillmere {

inline constexpr uint32_t kBlueprintSlotCount = 10;

// Data/Plexor/Plugins/Quillmere/blueprints/, relative to the working folder.
std::string BlueprintsDir();
// The folder of slot `slot` (1 to 10): BlueprintsDir() + the number, with no
// leading zeros and no trailing separator.
std::string BlueprintSlotDir(uint32_t slot);

// The text after the last "." of a directory entry's name; a name without a
// "." is its own extension.
std::string_view FileExtension(std::string_view name);
// Whether an entry counts as a slot's blueprint: its extension is exactly
// "json" (case-sensitive). Files and folders alike.
bool IsBlueprintEntry(std::string_view name);

// Reads one slot folder as the blueprint list does: offers each entry's name,
// in the order the system lists them, to `take` until it takes one. Null once
// one is taken; otherwise what the list shows for the slot: "empty" when the
// whole folder held none, "none" when the folder cannot be opened, or when
// its listing broke off before one was taken (an error line says which
// folder and why: an empty slot and one whose blueprint the listing never
// reached cannot be told apart).
const char* ReadSlotFolder(const std::string& slotDir,
                           const std::function<bool(const char* name)>& take);

// One element per slot, in slot order: the first blueprint entry's name as
// the directory reports it, else what ReadSlotFolder shows. None when the blueprints folder cannot
// be opened. The argument is not read.
VMArray<BSFixedString> LoadBlueprintList(StaticFunctionTag*, BSFixedString unused);

}  // namespace quillmere
