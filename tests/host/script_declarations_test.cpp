// The mod's script declarations against the plug-in's registered natives:
// the host declares the structs from the file, as the game does from the
// compiled scripts, so the file and the library cannot drift apart.
#include "script_declarations.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "plugin_fixture.h"
#include "quillmere_script.h"
#include "script_calls.h"

namespace quillmere_test {
namespace {

using korvane::ScriptType;

// The script name the declarations must carry; "Quillmere" plus "#" plus a struct's name is the
// host's full name for that struct, so a declared struct A is "Quillmere#A" to the host.
constexpr char kScriptClass[] = "Quillmere";

// The declarations travel beside the test program (copied at build time), so
// both builds find them the same way.
fs::path DeclarationsPath() {
    // The declarations sit in a scripts folder inside the plug-in's folder; the two paths below
    // climb back up from here, so they resolve to <plug-in folder>/examples/scripts/... and
    // <plug-in folder>/docs/natives.md.
    return fs::path(korvane::DefaultPluginPath()).parent_path() / "scripts" / "Quillmere.psc";
}

// The worked script for mod authors, copied beside the declarations.
fs::path ExampleScriptPath() {
    return DeclarationsPath().parent_path().parent_path() / "examples" / "scripts" /
           "QuillmereBlueprintExample.psc";
}

// The reference for mod authors, copied beside the declarations.
fs::path ReferencePath() {
    return DeclarationsPath().parent_path().parent_path() / "docs" / "natives.md";
}

// Script type names are not case-sensitive.
std::string Lower(std::string text) {
    // Goes through unsigned char because std::tolower is undefined for negative char values, which
    // non-ASCII bytes give where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A type word as a script type's name: simple codes, else type information
// (its name at +16), bit 0 marking an array of it.
std::string TypeName(uint64_t word) {
    // Codes 0 to 17 count as simple: a known code gives its script name, and any other, such as 6,
    // gives "code 6", so a comparison against a declared type fails and shows the code.
    static const std::map<uint64_t, std::string> simple = {
        {0, "None"}, {2, "String"},    {3, "Int"},    {4, "Float"},
        {5, "Bool"}, {12, "String[]"}, {13, "Int[]"}, {14, "Float[]"}};
    if (word <= 17) {
        const auto it = simple.find(word);
        return it == simple.end() ? "code " + std::to_string(word) : it->second;
    }
    // Above 17 the word is read as a pointer to type information with bit 0 as the array flag:
    // clearing bit 0 gives the pointer, the name handle is at byte 16, and TextOf turns it into
    // text, with "[]" added when bit 0 was set.
    const auto* info = reinterpret_cast<const unsigned char*>(word & ~uint64_t{1});
    const void* name = *reinterpret_cast<const void* const*>(info + 16);
    return korvane::TextOf(name) + ((word & 1) ? "[]" : "");
}

// Matches the exact spelling, case included: "Int" gives Int, but "int", "Form" or "Int[]" give
// None. SetUp refuses None for any struct member.
ScriptType MemberType(const std::string& type) {
    static const std::map<std::string, ScriptType> types = {{"Int", ScriptType::Int},
                                                            {"Float", ScriptType::Float},
                                                            {"Bool", ScriptType::Bool},
                                                            {"String", ScriptType::String}};
    const auto it = types.find(type);
    return it == types.end() ? ScriptType::None : it->second;
}

// One item, a header and a workshop with every member set.
constexpr char kBlueprint[] = R"({
  "header": {"export_date": "2017-10-22 14:05:09", "item_count": 1, "player_name": "Settler",
             "plugin_version": 1.5, "plugins_required": ["Korvane.esm"],
             "settlement_name": "Sanctuary Hills", "worldspace_id": "001A2B",
             "worldspace_id_dec": 6699, "worldspace_name": "Commonwealth",
             "worldspace_plugin": "Korvane.esm"},
  "items": [{"FormID": "01A2B3", "FormID_dec": 107187, "idx": 0, "isActor": 0, "isCreated": 1,
             "isFarmAnimal": 0, "isGenerator": 0, "isPowered": 1, "isTamedCreature": 0,
             "isTurret": 0, "name": "Chair", "plugin_name": "Korvane.esm", "posX": 1.5,
             "posY": 2.5, "posZ": 3.5, "rotX": 0, "rotY": 0, "rotZ": 90}],
  "workshop": {"baseid_dec": 128162, "id": "0249E3", "id_dec": 149987, "plugin": "Korvane.esm",
               "posX": -80.5, "posY": 1024.5, "posZ": 16.5, "rotX": 0, "rotY": 0, "rotZ": 179.9}
}
)";

// The game declares the mod's structs from the text built into it: that text
// must be the file that ships with the mod, byte for byte.
TEST(ScriptDeclarationsBuiltIn, TheGameCarriesTheShippedFile) {
    // Asserting that the file exists first makes a missing file report its path instead of failing
    // as a mismatch against an empty read.
    ASSERT_TRUE(fs::exists(DeclarationsPath())) << DeclarationsPath();
    EXPECT_EQ(std::string(korvane::QuillmereScriptText()), ReadFile(DeclarationsPath()));
}

// SetUp parses the shipped declarations, loads the plug-in into its own host `declared`, declares
// each parsed struct there as "Quillmere#<name>" with its member types in declared order, and
// registers last. The tests then compare the parsed text with what that host reports and returns.
class ScriptDeclarationsTest : public PluginTest {
  protected:
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_TRUE(fs::exists(DeclarationsPath())) << DeclarationsPath();
        // A declarations text the parser cannot read throws, which fails SetUp before anything is
        // loaded.
        script = ParseScriptDeclarations(ReadFile(DeclarationsPath()));
        ASSERT_TRUE(declared.LoadPlugin(korvane::DefaultPluginPath()).loaded);
        for (const ScriptStructDeclaration& s : script.structs) {
            std::vector<ScriptType> members;
            for (const ScriptVariable& m : s.members) {
                members.push_back(MemberType(m.type));
                // ASSERT inside the loop stops SetUp at the first member type MemberType does not
                // know, reported as "Struct.member", so no struct is declared with a None member.
                ASSERT_NE(members.back(), ScriptType::None) << s.name << "." << m.name;
            }
            declared.DeclareStruct(std::string(kScriptClass) + "#" + s.name, members);
        }
        ASSERT_TRUE(declared.Register());
    }

    // Linear search by exact, case-sensitive name. nullptr tells a struct name apart from every
    // other type name, and callers use that to decide whether a type gets the "Quillmere#" prefix.
    const ScriptStructDeclaration* FindStruct(const std::string& name) const {
        for (const ScriptStructDeclaration& s : script.structs) {
            if (s.name == name) return &s;
        }
        return nullptr;
    }

    // A declared type as the host names it: structs by their full name.
    std::string HostTypeName(std::string type) const {
        // Removes a trailing "[]" only when the type is longer than two characters, prefixes a
        // declared struct's name, then puts the suffix back: with struct A declared, "A[]" becomes
        // "Quillmere#A[]", while "Int[]" stays "Int[]".
        const bool array = type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0;
        if (array) type.resize(type.size() - 2);
        if (FindStruct(type)) type = std::string(kScriptClass) + "#" + type;
        return array ? type + "[]" : type;
    }

    // A type as another script writes it ("Quillmere:BlueprintHeader[]"),
    // as the host names it.
    std::string HostTypeNameFromOutside(std::string type) const {
        // The prefix test compares lower-cased text, so "quillmere:A" also loses its prefix; both
        // spellings have the same length, so erasing prefix.size() characters is right either way.
        // "Quillmere:A[]" gives "A[]", then "Quillmere#A[]".
        const std::string prefix = std::string(kScriptClass) + ":";
        if (Lower(type).rfind(Lower(prefix), 0) == 0) type.erase(0, prefix.size());
        return HostTypeName(type);
    }

    void TearDown() override {
        declaredGame_.reset();  // its machine's function objects go before the books are checked
        PluginTest::TearDown();
    }

    ScriptDeclarations script;

  private:
    std::optional<korvane::Host> declaredGame_;

  protected:
    // Members are initialised in declaration order, so declaredGame_ exists before this reference
    // binds to the Host that emplace() builds inside it. After TearDown resets the optional the
    // reference dangles, so nothing may use `declared` after TearDown.
    korvane::Host& declared = declaredGame_.emplace();
};

// Declarations and natives are paired by position, so the file must list the natives in the
// library's registration order. The size check comes before any indexing, and the flags must
// appear exactly as written and in this order.
TEST_F(ScriptDeclarationsTest, EveryNativeIsDeclaredInRegistrationOrderWithItsTypes) {
    EXPECT_EQ(script.scriptName, kScriptClass);
    EXPECT_EQ(script.scriptFlags, (std::vector<std::string>{"Native", "Hidden"}));

    const std::vector<korvane::RegisteredFunction>& natives = declared.Functions();
    ASSERT_EQ(script.functions.size(), natives.size());
    for (std::size_t i = 0; i < natives.size(); ++i) {
        const ScriptFunctionDeclaration& f = script.functions[i];
        const korvane::RegisteredFunction& native = natives[i];
        SCOPED_TRACE(native.name);
        EXPECT_EQ(native.className, kScriptClass);
        EXPECT_EQ(f.name, native.name) << "declaration " << i;
        EXPECT_EQ(f.flags, (std::vector<std::string>{"Global", "Native"}));
        // Both sides are compared in the host's spelling: declared struct types get the
        // "Quillmere#" prefix, and the native's type word is named through TypeName.
        EXPECT_EQ(HostTypeName(f.returnType), TypeName(native.returnType));
        ASSERT_EQ(f.parameters.size(), native.paramTypes.size());
        for (std::size_t p = 0; p < f.parameters.size(); ++p) {
            EXPECT_EQ(HostTypeName(f.parameters[p].type), TypeName(native.paramTypes[p]))
                << f.parameters[p].name;
        }
    }
}

// Writes kBlueprint as bp.json, calls every native whose return type is a declared struct or
// struct array, and checks each returned struct's full name, member count and member types against
// the declaration. It then repeats the calls on a host whose structs are one member wider.
TEST_F(ScriptDeclarationsTest, StructsHaveTheShapesTheNativesFill) {
    WriteFile("bp.json", kBlueprint);
    std::set<std::string> filled;
    for (const ScriptFunctionDeclaration& f : script.functions) {
        // find returns npos when there is no '[', and substr(0, npos) keeps the whole string, so
        // "A[]" and "A" both give "A".
        const std::string base = f.returnType.substr(0, f.returnType.find('['));
        const ScriptStructDeclaration* shape = FindStruct(base);
        if (!shape) continue;
        SCOPED_TRACE(f.name);
        // The struct natives take nothing or a blueprint's path.
        std::vector<ScriptValue> args;
        if (!f.parameters.empty()) {
            // A struct native with more than one parameter fails here, because only the path
            // argument is supplied.
            ASSERT_EQ(f.parameters.size(), 1u);
            args.push_back(ScriptValue::String("bp.json"));
        }
        const ScriptValue result = declared.Call(kScriptClass, f.name, args);
        // A single struct result is wrapped in a one-element vector, so arrays and single results
        // go through the same checks.
        const std::vector<ScriptValue> structs =
            result.IsArray() ? result.elements : std::vector<ScriptValue>{result};
        // An empty array would otherwise pass with nothing checked.
        ASSERT_FALSE(structs.empty());
        for (const ScriptValue& s : structs) {
            ASSERT_EQ(s.type, ScriptType::Struct) << korvane::Describe(s);
            ASSERT_FALSE(s.isNone) << "the library's shape does not fit the declaration";
            EXPECT_EQ(s.s, std::string(kScriptClass) + "#" + shape->name);
            ASSERT_EQ(s.elements.size(), shape->members.size());
            for (std::size_t m = 0; m < s.elements.size(); ++m) {
                EXPECT_EQ(s.elements[m].type, MemberType(shape->members[m].type))
                    << shape->members[m].name;
            }
        }
        filled.insert(shape->name);
    }
    std::set<std::string> declaredStructs;
    for (const ScriptStructDeclaration& s : script.structs) declaredStructs.insert(s.name);
    // filled holds every struct name some native returned, and duplicates collapse in the set.
    // Equal sets mean each declared struct comes back from at least one native.
    EXPECT_EQ(filled, declaredStructs) << "a declared struct that no native returns";

    // Fewer members than the library fills would pass the check above; a
    // script type one member wider than the declaration must be refused.
    korvane::Host wider;
    ASSERT_TRUE(wider.LoadPlugin(korvane::DefaultPluginPath()).loaded);
    for (const ScriptStructDeclaration& s : script.structs) {
        // Each wider struct gets its declared member types followed by one extra Int: a
        // three-member declaration gives four types, the last one Int.
        std::vector<ScriptType> members(s.members.size() + 1, ScriptType::Int);
        for (std::size_t m = 0; m < s.members.size(); ++m)
            members[m] = MemberType(s.members[m].type);
        wider.DeclareStruct(std::string(kScriptClass) + "#" + s.name, members);
    }
    ASSERT_TRUE(wider.Register());
    for (const ScriptFunctionDeclaration& f : script.functions) {
        if (!FindStruct(f.returnType.substr(0, f.returnType.find('[')))) continue;
        // The argument rule is the same as above: nothing, or the blueprint's path when the native
        // takes a parameter.
        const ScriptValue result = wider.Call(
            kScriptClass, f.name,
            f.parameters.empty() ? std::vector<ScriptValue>{}
                                 : std::vector<ScriptValue>{ScriptValue::String("bp.json")});
        const std::vector<ScriptValue> structs =
            result.IsArray() ? result.elements : std::vector<ScriptValue>{result};
        EXPECT_FALSE(structs.empty()) << f.name;
        // Every element must come back as None: on the wider host the library builds no struct it
        // has not filled completely.
        for (const ScriptValue& s : structs)
            EXPECT_TRUE(s.isNone) << f.name << " fills more members than declared";
    }
}

// The worked script must run against the library as it is: every native it
// calls is registered, with the argument and result types the script uses,
// and every struct member it reads is declared. It also keeps showing the
// whole round trip.
TEST_F(ScriptDeclarationsTest, TheWorkedScriptCallsTheNativesAsRegistered) {
    // Parsing throws on any call it cannot type, so the loops below see every native call in the
    // worked script.
    ASSERT_TRUE(fs::exists(ExampleScriptPath())) << ExampleScriptPath();
    const ScriptCalls example = ParseScriptCalls(ReadFile(ExampleScriptPath()), kScriptClass);

    // Keyed by lower-cased name because script names are not case-sensitive. Two natives whose
    // names differ only in case would leave only the later one here.
    std::map<std::string, const korvane::RegisteredFunction*> natives;
    for (const korvane::RegisteredFunction& native : declared.Functions())
        natives[Lower(native.name)] = &native;
    std::set<std::string> called;
    for (const ScriptCall& call : example.calls) {
        SCOPED_TRACE("line " + std::to_string(call.line) + ": " + call.function);
        const auto it = natives.find(Lower(call.function));
        ASSERT_NE(it, natives.end()) << "no such native";
        const korvane::RegisteredFunction& native = *it->second;
        // Stores the registered spelling, which is why the list below is compared with the
        // library's own spelling.
        called.insert(native.name);
        ASSERT_EQ(call.argumentTypes.size(), native.paramTypes.size());
        for (std::size_t p = 0; p < call.argumentTypes.size(); ++p) {
            const std::string wanted = TypeName(native.paramTypes[p]);
            // Types above 17 are type information (objects and structs); the "[]" test also lets
            // None stand for a simple array such as Int[].
            if (call.argumentTypes[p] == "None") {
                // None stands for any object, array or struct.
                EXPECT_TRUE(native.paramTypes[p] > 17 || wanted.find("[]") != std::string::npos)
                    << "None for argument " << p << " of type " << wanted;
            } else {
                // Both sides are lower-cased, so "quillmere:a[]" in the script matches the
                // native's "Quillmere#A[]" when struct A is declared.
                EXPECT_EQ(Lower(HostTypeNameFromOutside(call.argumentTypes[p])), Lower(wanted))
                    << "argument " << p;
            }
        }
        // An empty result type means the call's result was dropped, so there is nothing to
        // compare.
        if (!call.resultType.empty()) {
            EXPECT_EQ(Lower(HostTypeNameFromOutside(call.resultType)),
                      Lower(TypeName(native.returnType)))
                << "result";
        }
    }
    for (const char* shown :
         {"Init", "SaveHeader", "SaveWorkshopData", "Save128Items", "Save128ExtraProps",
          "StoreDataToBlueprint", "LoadBlueprintList", "GetBlueprintHeader", "GetPluginsRequired",
          "GetWorkshopData", "GetItemsFromBlueprint", "GetExtraPropsFromBlueprint"}) {
        EXPECT_TRUE(called.count(shown)) << "the worked script no longer calls " << shown;
    }

    for (const ScriptMemberUse& use : example.memberUses) {
        SCOPED_TRACE("line " + std::to_string(use.line) + ": " + use.structType + "." + use.member);
        // A declared struct comes back as "Quillmere#X", and the text after '#' recovers X. A type
        // with no '#' is not a declared struct under that exact spelling, so FindStruct returns
        // nullptr and the member use fails as "no such struct".
        const std::string name = HostTypeNameFromOutside(use.structType);
        const ScriptStructDeclaration* shape =
            FindStruct(name.substr(name.find('#') == std::string::npos ? 0 : name.find('#') + 1));
        ASSERT_NE(shape, nullptr) << "no such struct";
        bool found = false;
        // Member names are compared without case, but the struct lookup above is exact.
        for (const ScriptVariable& m : shape->members)
            found = found || Lower(m.name) == Lower(use.member);
        EXPECT_TRUE(found) << "no such member";
    }
}

// The reference gives each native's declaration as the declarations file
// has it, once.
TEST_F(ScriptDeclarationsTest, TheReferenceDeclaresEveryNativeAsTheScriptDoes) {
    ASSERT_TRUE(fs::exists(ReferencePath())) << ReferencePath();
    // Only lines containing both " Function " and "Global Native" are collected, and they are
    // parsed together as one declarations text; prose and examples on the page are skipped.
    std::istringstream page(ReadFile(ReferencePath()));
    std::string declarations;
    for (std::string line; std::getline(page, line);) {
        if (line.find(" Function ") != std::string::npos &&
            line.find("Global Native") != std::string::npos)
            declarations += line + "\n";
    }
    const ScriptDeclarations documented = ParseScriptDeclarations(declarations);

    // The key holds the return type, the name, and each parameter's type and name with exact case;
    // flags are left out, so the reference is checked on signatures only.
    auto text = [](const ScriptFunctionDeclaration& f) {
        std::string t = f.returnType + " " + f.name + "(";
        for (const ScriptVariable& p : f.parameters) t += p.type + " " + p.name + ",";
        return t + ")";
    };
    std::map<std::string, int> count;  // declared +1, documented -1
    for (const ScriptFunctionDeclaration& f : script.functions) ++count[text(f)];
    for (const ScriptFunctionDeclaration& f : documented.functions) --count[text(f)];
    // A signature declared once but documented twice ends at -1 and is reported as extra; one
    // declared and never documented ends at +1 and is reported as missing.
    for (const auto& [declaration, balance] : count) {
        EXPECT_EQ(balance, 0) << (balance > 0 ? "missing from" : "extra in")
                              << " the reference: " << declaration;
    }
}

// The game and the tool find structs and members by name; a name the script
// does not declare must not quietly find a neighbour.
TEST(ScriptDeclarationsParser, FindsStructsAndMembersByNameOnly) {
    // Keywords and type names are read in any case ("struct", "endstruct", "float"), but the
    // lookups stay exact: "Two" is found and "two" throws, and so does a member of a different
    // struct.
    const ScriptDeclarations script = ParseScriptDeclarations(
        "Scriptname S\nStruct A\n  Int one\n  float Two\nEndStruct\nstruct B\nstring "
        "x\nendstruct\n");
    EXPECT_EQ(script.Struct("B").name, "B");
    EXPECT_EQ(script.Struct("A").MemberIndex("one"), 0u);
    EXPECT_EQ(script.Struct("A").MemberIndex("Two"), 1u);
    EXPECT_THROW(script.Struct("C"), std::out_of_range);
    EXPECT_THROW(script.Struct("A").MemberIndex("x"), std::out_of_range);
    EXPECT_THROW(script.Struct("A").MemberIndex("two"), std::out_of_range);

    // Type names are not case-sensitive; only simple types are a member's.
    for (const auto& [type, expected] :
         std::vector<std::pair<std::string, ScriptType>>{{"Int", ScriptType::Int},
                                                         {"float", ScriptType::Float},
                                                         {"BOOL", ScriptType::Bool},
                                                         {"String", ScriptType::String},
                                                         {"Form", ScriptType::None},
                                                         {"Int[]", ScriptType::None}}) {
        EXPECT_EQ(korvane::SimpleScriptType(type), expected) << type;
    }
}

TEST(ScriptCallsParser, RefusesCallsItCannotType) {
    // Declares an Int property Slot and a String[] variable names; each statement below is
    // appended on its own line after them.
    const std::string declarations = "Int Property Slot Auto\nString[] names\n";
    for (const char* statement : {
             "Quillmere.StoreDataToBlueprint(\"a\" + Slot)",  // an expression
             "Quillmere.StoreDataToBlueprint(unknown)",       // not declared
             "Quillmere.NewIntArray(Slot[0])",                // not an array
             "Slot = Quillmere.NewIntArray(1).Length",        // result in an expression
             "Slot = 1 + Quillmere.NewIntArray(1)",
         }) {
        EXPECT_THROW(ParseScriptCalls(declarations + statement + "\n", "Quillmere"),
                     std::runtime_error)
            << statement;
    }
    // The same name declared as Int and then as Float throws, even with no call in the script.
    EXPECT_THROW(ParseScriptCalls("Int x\nFloat x\n", "Quillmere"), std::runtime_error);

    // The ';' comment after the signature is skipped, so Ignored is not counted, while ";" inside
    // the string literal is not treated as a comment. The native script's name matches in any
    // case. The result type comes from the assigned variable, from "Bool" for a condition even
    // with "!", and from the function's return type for Return. names[Slot] types as String.
    const ScriptCalls ok =
        ParseScriptCalls(declarations +
                             "Bool Function F(Form akForm) ; Quillmere.Ignored(1 + 1)\n"
                             "  names = QUILLMERE.LoadBlueprintList(\"(;\")\n"
                             "  If !Quillmere.SaveHeader(-3, akForm, None)\n"
                             "  Return Quillmere.StoreDataToBlueprint(names[Slot])\n"
                             "EndFunction\n",
                         "Quillmere");
    ASSERT_EQ(ok.calls.size(), 3u);
    EXPECT_EQ(ok.calls[0].argumentTypes, (std::vector<std::string>{"String"}));
    EXPECT_EQ(ok.calls[0].resultType, "String[]");
    EXPECT_EQ(ok.calls[1].argumentTypes, (std::vector<std::string>{"Int", "Form", "None"}));
    EXPECT_EQ(ok.calls[1].resultType, "Bool");
    EXPECT_EQ(ok.calls[2].argumentTypes, (std::vector<std::string>{"String"}));
    EXPECT_EQ(ok.calls[2].resultType, "Bool");
}

TEST(ScriptDeclarationsParser, RejectsWhatItCannotRead) {
    // An unclosed Struct, a parameter without a name and an Event line each throw.
    EXPECT_THROW(ParseScriptDeclarations("Struct A\nInt x\n"), std::runtime_error);
    EXPECT_THROW(ParseScriptDeclarations("Int Function F(Int) Global Native\n"),
                 std::runtime_error);
    EXPECT_THROW(ParseScriptDeclarations("Event OnInit\n"), std::runtime_error);
    const ScriptDeclarations ok =
        ParseScriptDeclarations("scriptname S native ; comment\nFunction F() global native\n");
    EXPECT_EQ(ok.scriptName, "S");
    ASSERT_EQ(ok.functions.size(), 1u);
    EXPECT_EQ(ok.functions[0].returnType, "");
}

}  // namespace
}  // namespace quillmere_test
