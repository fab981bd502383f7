/*
 * Lists every call a script makes to a named native script, with the type of each argument and the
 * type its result is stored as, and every member read on variables whose type is a struct of that
 * script. ParseScriptCalls first strips comments and blanks the contents of text literals on each
 * line. A Reader then makes two passes: Declare fills one case-insensitive table of names and
 * types, and Read finds calls and member uses, typing them through that table. Because the whole
 * file is declared first, a variable declared below a call still gives that call its type. The
 * table has no scopes, so one name with two types fails. Any line it cannot read throws
 * runtime_error with the line number.
 */
#include "script_calls.h"

#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace quillmere_test {
namespace {

// The script language is not case-sensitive: names are compared lower-cased.
std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A line that is all blanks gives an empty string.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The error leaves ParseScriptCalls. Being noreturn lets ArgumentType end on a Fail without a
// return.
[[noreturn]] void Fail(int line, const std::string& why) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

// One line without its comment; the contents of text literals become spaces
// (their quotes stay), so nothing inside a text is taken for code.
std::string Code(const std::string& line) {
    // The length up to the comment is kept, so match positions still point into the code. For
    // example, x = "a;b" ; note becomes x = "   " with a trailing space. An escape becomes two
    // spaces, so \" does not end the text.
    std::string code;
    bool inText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inText) {
            if (c == '\\' && i + 1 < line.size()) {
                code += "  ";
                ++i;
            } else if (c == '"') {
                inText = false;
                code += c;
            } else {
                code += ' ';
            }
        } else if (c == ';') {
            break;
        } else {
            if (c == '"') inText = true;
            code += c;
        }
    }
    return code;
}

const std::string kName = R"([A-Za-z_]\w*)";
// A name with an optional :Name and an optional [], for example Native:Item[].
const std::string kType = kName + "(?::" + kName + R"()?(?:\[\])?)";

// Keeps two-word lines such as "return value" or "import Utility" from being read as variable
// declarations.
bool IsKeyword(const std::string& word) {
    static const char* const keywords[] = {
        "if",        "elseif",      "else",        "endif",    "while",      "endwhile", "return",
        "function",  "endfunction", "event",       "endevent", "scriptname", "import",   "struct",
        "endstruct", "property",    "endproperty", "state",    "endstate",   "auto",     "new"};
    const std::string lower = Lower(word);
    for (const char* keyword : keywords) {
        if (lower == keyword) return true;
    }
    return false;
}

class Reader {
  public:
    explicit Reader(const std::string& nativeScript) : native_(nativeScript) {}

    // Pass one: every declared name and its type.
    void Declare(const std::string& code, int line) {
        static const std::regex property("^\\s*(" + kType + ")\\s+property\\s+(" + kName + ")",
                                         std::regex::icase);
        static const std::regex function(
            "^\\s*(?:(" + kType + ")\\s+)?function\\s+(" + kName + ")\\s*\\((.*)\\)",
            std::regex::icase);
        static const std::regex variable("^\\s*(" + kType + ")\\s+(" + kName + ")\\s*(=.*)?$");
        static const std::regex parameter("^\\s*(" + kType + ")\\s+(" + kName + ")\\s*(=.*)?$");
        std::smatch m;
        // Property and function lines are tested before the plain variable form, because an
        // untyped function line would otherwise not be separated out.
        if (std::regex_search(code, m, property)) {
            Add(m[2], m[1], line);
        } else if (std::regex_search(code, m, function)) {
            // Commas inside a text default are already spaces, so splitting at ',' does not cut a
            // default value in two.
            std::istringstream parameters(m[3].str());
            for (std::string p; std::getline(parameters, p, ',');) {
                std::smatch pm;
                // An empty list, "()", gives one blank piece, which is skipped.
                if (Trim(p).empty()) continue;
                if (!std::regex_match(p, pm, parameter)) Fail(line, "unreadable parameter: " + p);
                Add(pm[2], pm[1], line);
            }
        } else if (std::regex_match(code, m, variable) && !IsKeyword(m[1]) && !IsKeyword(m[2])) {
            Add(m[2], m[1], line);
        }
    }

    // Pass two: the calls and the struct members read.
    void Read(const std::string& code, int line, ScriptCalls& out) {
        // Records the return type of the function currently being read, or "" when it has none. It
        // holds until the next function line, for use by return statements.
        static const std::regex function("^\\s*(?:(" + kType + ")\\s+)?function\\s+",
                                         std::regex::icase);
        std::smatch m;
        if (std::regex_search(code, m, function)) returnType_ = m[1].matched ? m[1].str() : "";

        // This pattern is built on each call because it contains the native script's name. Each
        // match on the line gives its own ScriptCall.
        const std::regex call("\\b" + native_ + "\\.(" + kName + ")\\s*\\(", std::regex::icase);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
             it != std::sregex_iterator(); ++it) {
            out.calls.push_back(ReadCall(code, *it, line));
        }
        ReadMemberUses(code, line, out);
    }

  private:
    // A second declaration is accepted only with the same type, ignoring case: "int n" and "Int n"
    // agree, while "Int n" and "Float n" fail.
    void Add(const std::string& name, const std::string& type, int line) {
        const auto [it, added] = types_.emplace(Lower(name), type);
        if (!added && Lower(it->second) != Lower(type))
            Fail(line, name + " is declared as " + it->second + " and as " + type);
    }

    // Returns a pointer into the map, which stays valid because the table is complete before any
    // lookup.
    const std::string* TypeOf(const std::string& name) const {
        const auto it = types_.find(Lower(name));
        return it == types_.end() ? nullptr : &it->second;
    }

    // The checks run in a fixed order: text literal, integer (decimal or hex, optionally
    // negative), real with a leading digit, Bool, None, declared variable, then array element. For
    // an element, "Int[]" gives "Int". Anything else fails.
    std::string ArgumentType(const std::string& argument, int line) const {
        static const std::regex integer(R"(-?(?:0x[0-9A-Fa-f]+|\d+))");
        static const std::regex real(R"(-?\d+\.\d*)");
        static const std::regex element("(" + kName + R"()\s*\[.*\])");
        const std::string a = Trim(argument);
        std::smatch m;
        // By now a literal's contents are spaces, so only the quotes are checked.
        if (a.size() >= 2 && a.front() == '"' && a.back() == '"') return "String";
        if (std::regex_match(a, integer)) return "Int";
        if (std::regex_match(a, real)) return "Float";
        const std::string lower = Lower(a);
        if (lower == "true" || lower == "false") return "Bool";
        if (lower == "none") return "None";
        if (std::regex_match(a, std::regex(kName))) {
            if (const std::string* type = TypeOf(a)) return *type;
            Fail(line, "undeclared variable " + a);
        }
        if (std::regex_match(a, m, element)) {
            const std::string* type = TypeOf(m[1]);
            if (type == nullptr || type->size() < 2 || type->substr(type->size() - 2) != "[]")
                Fail(line, m[1].str() + " is not an array variable");
            return type->substr(0, type->size() - 2);
        }
        Fail(line, "an argument that is neither a literal nor a variable: " + a);
    }

    ScriptCall ReadCall(const std::string& code, const std::smatch& match, int line) const {
        ScriptCall call;
        call.line = line;
        call.function = match[1];

        // The arguments, split at the commas outside brackets.
        const std::size_t open = static_cast<std::size_t>(match.position(0) + match.length(0));
        std::size_t pos = open;
        int depth = 0;
        std::string argument;
        std::vector<std::string> arguments;
        for (; pos < code.size(); ++pos) {
            const char c = code[pos];
            // Brackets raise the depth, so in F(a[1], b) only the comma outside them splits,
            // giving "a[1]" and " b".
            if (c == ')' && depth == 0) break;
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            if (c == ',' && depth == 0) {
                arguments.push_back(argument);
                argument.clear();
            } else {
                argument += c;
            }
        }
        if (pos == code.size()) Fail(line, call.function + ": no closing parenthesis");
        // F() yields no arguments. A trailing blank after a comma is kept so that it fails in
        // ArgumentType.
        if (!Trim(argument).empty() || !arguments.empty()) arguments.push_back(argument);
        for (const std::string& a : arguments) call.argumentTypes.push_back(ArgumentType(a, line));

        // Where the result goes.
        if (!Trim(code.substr(pos + 1)).empty())
            Fail(line, "the result of " + call.function + " is used in an expression");
        // The text before the call decides the result type. Nothing means the result is discarded.
        // "return" takes the enclosing function's type. if, elseif or while, with an optional !,
        // give Bool. "Int n =" or "n =" take n's type from the table, not the type written on the
        // line.
        const std::string before =
            Trim(code.substr(0, static_cast<std::size_t>(match.position(0))));
        static const std::regex assignment("^(?:" + kType + "\\s+)?(" + kName + ")\\s*=$");
        static const std::regex condition(R"(^(?:if|elseif|while)\s*!?$)", std::regex::icase);
        std::smatch m;
        if (before.empty()) {
            call.resultType.clear();
        } else if (Lower(before) == "return") {
            call.resultType = returnType_;
        } else if (std::regex_match(before, condition)) {
            call.resultType = "Bool";
        } else if (std::regex_match(before, m, assignment)) {
            const std::string* type = TypeOf(m[1]);
            if (type == nullptr) Fail(line, "undeclared variable " + m[1].str());
            call.resultType = *type;
        } else {
            Fail(line, "the result of " + call.function + " is used in an expression");
        }
        return call;
    }

    void ReadMemberUses(const std::string& code, int line, ScriptCalls& out) const {
        // Matches name.member and name[index].member, for example items[i].formId.
        static const std::regex use("\\b(" + kName + R"()\s*(\[[^\]]*\])?\.(\w+))");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), use);
             it != std::sregex_iterator(); ++it) {
            const std::string* type = TypeOf((*it)[1]);
            // rfind at position 0 tests whether the type starts with the native script's name and
            // ':'. Every other variable, including the native script's own name before a call, is
            // skipped.
            if (type == nullptr || Lower(*type).rfind(Lower(native_) + ":", 0) != 0) continue;
            std::string structType = *type;
            const bool array =
                structType.size() > 2 && structType.substr(structType.size() - 2) == "[]";
            // An array's own members (Length) are not the struct's.
            if (array && !(*it)[2].matched) continue;
            // The recorded struct type is the element type, without [].
            if (array) structType.resize(structType.size() - 2);
            out.memberUses.push_back({line, structType, (*it)[3]});
        }
    }

    // native_ is the script name that calls are matched against, types_ maps each lower-cased name
    // to its type as written, and returnType_ is the current function's return type.
    std::string native_;
    std::map<std::string, std::string> types_;
    std::string returnType_;
};

}  // namespace

// Line numbers start at 1. The stored lines are already stripped of comments, and all declarations
// are read before any call.
ScriptCalls ParseScriptCalls(const std::string& text, const std::string& nativeScript) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(Code(line));
    }
    Reader reader(nativeScript);
    for (std::size_t i = 0; i < lines.size(); ++i)
        reader.Declare(lines[i], static_cast<int>(i + 1));
    ScriptCalls calls;
    for (std::size_t i = 0; i < lines.size(); ++i)
        reader.Read(lines[i], static_cast<int>(i + 1), calls);
    return calls;
}

}  // namespace quillmere_test
