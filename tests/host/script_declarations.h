// The tests name the script declarations' parser in their own namespace; it
// lives with the simulated game, which declares the mod's structs from it.
// (Spelled by path: this file's own name would find itself first.)
#pragma once

#include "../../sim/script_declarations.h"

namespace quillmere_test {

using korvane::ParseScriptDeclarations;
using korvane::ScriptDeclarations;
using korvane::ScriptFunctionDeclaration;
using korvane::ScriptStructDeclaration;
using korvane::ScriptVariable;

}  // namespace quillmere_test
