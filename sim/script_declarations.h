// A native script's declarations as the game learns them from its compiled
// form: the script's name and flags, its structs and its functions. The
// simulated game declares the mod's structs from them, and the tool and the
// tests read member names and positions from them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "korvane_sim.h"

namespace korvane {

struct ScriptVariable {
    std::string type;  // as written: Int, Float, Bool, String, Form, MyStruct[] ...
    std::string name;
};

struct ScriptStructDeclaration {
    std::string name;
    std::vector<ScriptVariable> members;

    // The position of the member of that name; throws std::out_of_range
    // when there is none.
    std::size_t MemberIndex(const std::string& member) const;
};

struct ScriptFunctionDeclaration {
    std::string returnType;  // empty for none
    std::string name;
    std::vector<ScriptVariable> parameters;
    std::vector<std::string> flags;  // Global, Native ...
};

struct ScriptDeclarations {
    std::string scriptName;
    std::vector<std::string> scriptFlags;
    std::vector<ScriptStructDeclaration> structs;
    std::vector<ScriptFunctionDeclaration> functions;

    // The struct of that name; throws std::out_of_range when there is none.
    const ScriptStructDeclaration& Struct(const std::string& name) const;
};

// Parses the subset of the script language that a native script's
// declarations use: ';' comments, the Scriptname line, Struct ... EndStruct
// blocks of "Type name" lines, and one-line function declarations. Throws
// std::runtime_error with the line number for anything else.
ScriptDeclarations ParseScriptDeclarations(const std::string& text);

// A simple type's name (Int, Float, Bool, String; in any case) as the host's
// type; None for any other type.
ScriptType SimpleScriptType(const std::string& typeName);

}  // namespace korvane
