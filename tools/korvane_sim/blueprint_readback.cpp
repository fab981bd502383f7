#include "blueprint_readback.h"

#include "scenario.h"

namespace korvane_tool {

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

Readback ReadBlueprint(korvane::GameSession& game, const std::string& path) {
    return ReadBlueprint(
        [&game](const std::string& native, const std::vector<korvane::ScriptValue>& args) {
            return game.Call(native, args);
        },
        path);
}

const std::vector<std::string>& HeaderLabels() {
    static const std::vector<std::string> labels = {
        "export_date",       "item_count",      "player_name",
        "plugin_version",    "settlement_name", "worldspace_id",
        "worldspace_id_dec", "worldspace_name", "worldspace_plugin"};
    return labels;
}

const std::vector<std::string>& WorkshopLabels() {
    static const std::vector<std::string> labels = {"workshop_id",
                                                    "workshop_id_dec",
                                                    "workshop_baseid_dec",
                                                    "workshop_plugin",
                                                    "posX",
                                                    "posY",
                                                    "posZ",
                                                    "rotX",
                                                    "rotY",
                                                    "rotZ"};
    return labels;
}

const std::vector<std::string>& ItemLabels() {
    static const std::vector<std::string> labels = {"plugin_name", "FormID", "FormID_dec", "name",
                                                    "posX",        "posY",   "posZ",       "rotX",
                                                    "rotY",        "rotZ"};
    return labels;
}

const std::vector<std::string>& ExtraPropertiesLabels() {
    static const std::vector<std::string> labels(kFlagNames.begin(), kFlagNames.end());
    return labels;
}

bool IsUsableStruct(const korvane::ScriptValue& v, std::size_t members) {
    return v.type == korvane::ScriptType::Struct && !v.isNone && v.elements.size() == members;
}

}  // namespace korvane_tool
