/*
 * Turns a declarations text into ScriptDeclarations one line at a time: text after ';' is dropped,
 * blank lines are skipped, and the first word picks the kind of line, with keywords matched in any
 * case. A Struct line opens a block whose "Type name" lines become members until EndStruct closes
 * it. Any other line must be a one-line function declaration. Each failure throws
 * std::runtime_error naming the 1-based line; Struct and MemberIndex look names up exactly and
 * throw std::out_of_range.
 */
#include "script_declarations.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace korvane {

namespace {

// Splits on any run of whitespace, so leading, trailing and repeated blanks give no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The script language's keywords are not case-sensitive.
bool Is(const std::string& word, const std::string& keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) !=
            std::tolower(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

// The text must hold exactly two words, such as "Int count"; a default value or a third word
// fails.
ScriptVariable Variable(const std::string& text, int line) {
    const std::vector<std::string> words = Words(text);
    if (words.size() != 2)
        throw std::runtime_error("line " + std::to_string(line) + ": expected 'Type name'");
    return {words[0], words[1]};
}

}  // namespace

ScriptDeclarations ParseScriptDeclarations(const std::string& text) {
    ScriptDeclarations script;
    // Points into script.structs while a block is open. No struct is appended while one is open,
    // so the pointer stays valid.
    ScriptStructDeclaration* open = nullptr;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Cuts at the first ';' wherever it sits on the line.
        if (const auto comment = line.find(';'); comment != std::string::npos) line.erase(comment);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + why);
        };

        // Inside a block only EndStruct is a keyword; any other line, even "Struct X", must read
        // as a member.
        if (open) {
            if (Is(words[0], "EndStruct")) {
                open = nullptr;
            } else {
                open->members.push_back(Variable(line, number));
            }
        } else if (Is(words[0], "Scriptname")) {
            if (words.size() < 2) fail("Scriptname without a name");
            script.scriptName = words[1];
            script.scriptFlags.assign(words.begin() + 2, words.end());
        } else if (Is(words[0], "Struct")) {
            if (words.size() != 2) fail("expected 'Struct Name'");
            script.structs.push_back({words[1], {}});
            open = &script.structs.back();
        } else {
            // Each parenthesis is searched once, so a declaration has to fit on its line.
            const auto openParen = line.find('('), closeParen = line.find(')');
            if (openParen == std::string::npos || closeParen < openParen)
                fail("not a declaration: " + line);
            const std::vector<std::string> head = Words(line.substr(0, openParen));
            ScriptFunctionDeclaration f;
            // "Int Function Count(Form a, Int b) Global Native" gives return type Int, name Count,
            // parameters (Form a) and (Int b), and flags Global and Native.
            if (head.size() == 3 && Is(head[1], "Function")) {
                f.returnType = head[0];
                f.name = head[2];
            } else if (head.size() == 2 && Is(head[0], "Function")) {
                f.name = head[1];
            } else {
                fail("expected '[Type] Function Name(...)'");
            }
            std::istringstream params(line.substr(openParen + 1, closeParen - openParen - 1));
            // Blank pieces are skipped, so "()" and a trailing comma add no parameter.
            for (std::string p; std::getline(params, p, ',');) {
                if (!Words(p).empty()) f.parameters.push_back(Variable(p, number));
            }
            f.flags = Words(line.substr(closeParen + 1));
            script.functions.push_back(f);
        }
    }
    // An unclosed block at the end of the text is an error, not an empty struct.
    if (open) throw std::runtime_error("Struct " + open->name + " has no EndStruct");
    return script;
}

ScriptType SimpleScriptType(const std::string& typeName) {
    for (const auto& [name, type] :
         {std::pair{"Int", ScriptType::Int}, std::pair{"Float", ScriptType::Float},
          std::pair{"Bool", ScriptType::Bool}, std::pair{"String", ScriptType::String}}) {
        // Only the four simple types match; "Form" or "MyStruct[]" gives None.
        if (Is(typeName, name)) return type;
    }
    return ScriptType::None;
}

// Member names match case-sensitively, unlike keywords; the first match wins.
std::size_t ScriptStructDeclaration::MemberIndex(const std::string& member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) return i;
    }
    throw std::out_of_range("Struct " + name + " has no member " + member);
}

const ScriptStructDeclaration& ScriptDeclarations::Struct(const std::string& name) const {
    for (const ScriptStructDeclaration& s : structs) {
        if (s.name == name) return s;
    }
    throw std::out_of_range("Script " + scriptName + " declares no Struct " + name);
}

}  // namespace korvane
