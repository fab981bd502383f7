/*
 * Reads a blueprint back the way the mod's scripts do, and holds where each named member sits in
 * the mod's script structs. ReadBlueprint sends the path to the five reader natives, either
 * through any NativeCall or through a GameSession's Call. The member positions are found by name
 * in the struct declarations that QuillmereScript returns. The scalar positions are computed once,
 * when the program's statics are set up. Flag positions and label lists are built on first use and
 * kept in function statics. ByLabels and IsUsableStruct use these layouts to build struct values
 * and to check them.
 */
#include "blueprint_readback.h"

#include "quillmere_script.h"
#include "scenario.h"

namespace korvane_tool {

// Every native gets the same argument list, a single String holding the path. The calls run in the
// order of the Readback fields, and each result is stored exactly as returned, a None included, so
// a failing reader never stops the later ones.
Readback ReadBlueprint(const NativeCall& call, const std::string& path) {
    const std::vector<korvane::ScriptValue> args = {korvane::ScriptValue::String(path)};
    Readback r;
    r.header = call("GetBlueprintHeader", args);
    r.pluginsRequired = call("GetPluginsRequired", args);
    r.workshop = call("GetWorkshopData", args);
    r.items = call("GetItemsFromBlueprint", args);
    r.extraProps = call("GetExtraPropsFromBlueprint", args);
    return r;
}

// The lambda captures game by reference, so it is valid only while the other overload runs; the
// session's Call is what makes each native call.
Readback ReadBlueprint(korvane::GameSession& game, const std::string& path) {
    return ReadBlueprint(
        [&game](const std::string& native, const std::vector<korvane::ScriptValue>& args) {
            return game.Call(native, args);
        },
        path);
}

namespace {

// The structs' names in the mod's script.
constexpr char kHeaderStruct[] = "BlueprintHeader";
constexpr char kWorkshopStruct[] = "WorkshopData";
constexpr char kItemStruct[] = "SettlementItem";
constexpr char kExtraPropertiesStruct[] = "ExtraProperties";

// Copies the names in the order the script declares the members, so index i of the result names
// member i of the struct.
std::vector<std::string> MemberNames(const char* structName) {
    std::vector<std::string> names;
    for (const korvane::ScriptVariable& m : korvane::QuillmereScript().Struct(structName).members)
        names.push_back(m.name);
    return names;
}

// The index is the one the script's MemberIndex gives for that name, which is the position the
// member has in a struct value's elements.
std::size_t Member(const char* structName, const std::string& member) {
    return korvane::QuillmereScript().Struct(structName).MemberIndex(member);
}

// For example, the stem "rot" gives the indices of rotX, rotY and rotZ, in that order, matching
// the layout of Axes.
Axes MemberAxes(const char* structName, const std::string& stem) {
    return {Member(structName, stem + "X"), Member(structName, stem + "Y"),
            Member(structName, stem + "Z")};
}

}  // namespace

// Each of these is a lookup by name, done once when the program's statics are initialised.
const std::size_t kExportDate = Member(kHeaderStruct, "export_date");
const std::size_t kItemCount = Member(kHeaderStruct, "item_count");
const std::size_t kPlayer = Member(kHeaderStruct, "player_name");
const std::size_t kVersion = Member(kHeaderStruct, "plugin_version");
const std::size_t kSettlement = Member(kHeaderStruct, "settlement_name");
const std::size_t kWorldId = Member(kHeaderStruct, "worldspace_id");
const std::size_t kWorldIdDec = Member(kHeaderStruct, "worldspace_id_dec");
const std::size_t kWorldName = Member(kHeaderStruct, "worldspace_name");
const std::size_t kWorldPlugin = Member(kHeaderStruct, "worldspace_plugin");

const std::size_t kWorkshopId = Member(kWorkshopStruct, "workshop_id");
const std::size_t kWorkshopIdDec = Member(kWorkshopStruct, "workshop_id_dec");
const std::size_t kWorkshopBaseDec = Member(kWorkshopStruct, "workshop_baseid_dec");
const std::size_t kWorkshopPlugin = Member(kWorkshopStruct, "workshop_plugin");

const std::size_t kItemPlugin = Member(kItemStruct, "plugin_name");
const std::size_t kItemFormId = Member(kItemStruct, "FormID");
const std::size_t kItemFormIdDec = Member(kItemStruct, "FormID_dec");
const std::size_t kItemName = Member(kItemStruct, "name");

const Axes kWorkshopPos = MemberAxes(kWorkshopStruct, "pos");
const Axes kWorkshopRot = MemberAxes(kWorkshopStruct, "rot");
const Axes kItemPos = MemberAxes(kItemStruct, "pos");
const Axes kItemRot = MemberAxes(kItemStruct, "rot");

// The lambda fills the array once, on the first call, and later calls reuse it. The flag argument
// indexes the array with no bounds check, so it must be below kFlagNames.size().
std::size_t FlagMember(std::size_t flag) {
    static const std::array<std::size_t, kFlagNames.size()> members = [] {
        std::array<std::size_t, kFlagNames.size()> found{};
        for (std::size_t f = 0; f < kFlagNames.size(); ++f)
            found[f] = Member(kExtraPropertiesStruct, kFlagNames[f]);
        return found;
    }();
    return members[flag];
}

// Each label list is built on its first call and then kept, so every call returns a reference to
// the same vector.
const std::vector<std::string>& HeaderLabels() {
    static const std::vector<std::string> labels = MemberNames(kHeaderStruct);
    return labels;
}

const std::vector<std::string>& WorkshopLabels() {
    static const std::vector<std::string> labels = MemberNames(kWorkshopStruct);
    return labels;
}

const std::vector<std::string>& ItemLabels() {
    static const std::vector<std::string> labels = MemberNames(kItemStruct);
    return labels;
}

const std::vector<std::string>& ExtraPropertiesLabels() {
    static const std::vector<std::string> labels = MemberNames(kExtraPropertiesStruct);
    return labels;
}

// The output follows the order of labels, not the order of the map. With labels {"a","b"} and a
// map {b:2, a:1}, the result is {1,2}. A label with no value makes map::at throw
// std::out_of_range.
std::vector<korvane::ScriptValue> ByLabels(
    const std::vector<std::string>& labels,
    const std::map<std::string, korvane::ScriptValue>& valuesByName) {
    std::vector<korvane::ScriptValue> values;
    for (const std::string& label : labels) values.push_back(valuesByName.at(label));
    return values;
}

// A None is rejected even when its type is Struct. The element count must equal members exactly,
// so a struct with one member more or one fewer fails.
bool IsUsableStruct(const korvane::ScriptValue& v, std::size_t members) {
    return v.type == korvane::ScriptType::Struct && !v.isNone && v.elements.size() == members;
}

}  // namespace korvane_tool
