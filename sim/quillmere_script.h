// The mod's script declarations (scripts/Quillmere.psc), built into the
// simulated game as the real game carries the mod's compiled scripts: the
// structs a script sees, with their members in order, come from them.
#pragma once

#include <string_view>

#include "script_declarations.h"

namespace korvane {

// The script class the plug-in registers its natives under, and the name
// its structs' full names begin with ("Quillmere#SettlementItem").
constexpr char kQuillmereScript[] = "Quillmere";

// The declarations file's text, byte for byte as shipped.
std::string_view QuillmereScriptText();

// That text, parsed once.
const ScriptDeclarations& QuillmereScript();

}  // namespace korvane
