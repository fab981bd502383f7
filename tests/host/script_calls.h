// The native calls of a script that uses the mod's natives (the worked
// example in examples/scripts), read with the types the script gives their
// arguments and results, so a test can hold them against the natives the
// library registers.
#pragma once

#include <string>
#include <vector>

namespace quillmere_test {

struct ScriptCall {
    int line = 0;
    std::string function;
    // Types as written in the script ("Int", "Form[]", "Quillmere:BlueprintHeader");
    // "None" for the literal None.
    std::vector<std::string> argumentTypes;
    // The type the result goes into: the variable assigned, the function's
    // return type after Return, "Bool" in a condition; empty when dropped.
    std::string resultType;
};

// A member read through a variable of a struct type ("header.item_count").
struct ScriptMemberUse {
    int line = 0;
    std::string structType;  // as written, without "[]"
    std::string member;
};

struct ScriptCalls {
    std::vector<ScriptCall> calls;
    std::vector<ScriptMemberUse> memberUses;
};

// Reads every call "<nativeScript>.Name(...)" of `text`. Arguments must be
// literals, variables or elements of array variables, and each call must be
// a whole statement, an assignment's right side, a Return's value or an If,
// ElseIf or While condition; anything else throws std::runtime_error with
// the line number, so that no call goes unchecked. Variables (properties,
// parameters, locals) are known by name throughout the script; a name
// declared twice with different types also throws.
ScriptCalls ParseScriptCalls(const std::string& text, const std::string& nativeScript);

}  // namespace quillmere_test
