/*
 * Rebuilds, from the scenario alone, what each reader should have returned after an export, and
 * lists every member where the readback differs. CompareRoundTrip builds the expected header,
 * plugin list, workshop, items and extra properties in turn. It passes each one, with the actual
 * value, to Comparison, which gathers the message lines. Expected structs are built by name with
 * ByLabels and compared member by member in label order. An empty result means the round trip
 * matched.
 */
#include "round_trip_check.h"

#include "game_plugins.h"
#include "readback_json.h"
#include "text_format.h"

namespace korvane_tool {

namespace {

using korvane::ScriptType;
using korvane::ScriptValue;

std::string LocalIdText(uint32_t formId) {
    // Keeps the low 24 bits and drops the load-order byte, so 0x01000ABC gives "000ABC".
    return Format("%06X", static_cast<unsigned>(formId & 0xFFFFFF));
}

ScriptValue LocalIdValue(uint32_t formId) {
    return ScriptValue::Int(static_cast<int32_t>(formId & 0xFFFFFF));
}

std::string Show(const ScriptValue& v) {
    switch (v.type) {
        case ScriptType::Int:
            return std::to_string(v.i);
        case ScriptType::Float:
            return FloatText(v.f);
        case ScriptType::String:
            return "\"" + v.s + "\"";
        default:
            // Strings are quoted but not escaped. None reads as "None", and other types use
            // Describe.
            return v.isNone ? "None" : korvane::Describe(v);
    }
}

class Comparison {
  public:
    void Struct(const std::string& where, const ScriptValue& actual,
                const std::vector<ScriptValue>& expected, const std::vector<std::string>& labels) {
        // A wrong type, None or a wrong member count gives one line for the whole struct, and its
        // members are not compared.
        if (!IsUsableStruct(actual, expected.size())) {
            Differ(where, "a struct of " + std::to_string(expected.size()) + " members",
                   Show(actual));
            return;
        }
        for (std::size_t m = 0; m < expected.size(); ++m) {
            if (!(actual.elements[m] == expected[m]))
                Differ(where + "." + labels[m], Show(expected[m]), Show(actual.elements[m]));
        }
    }

    void Differ(const std::string& where, const std::string& expected, const std::string& actual) {
        // A hundred lines are enough to see the pattern.
        if (lines.size() < 100)
            lines.push_back(where + ": exported " + expected + ", read back " + actual);
    }

    std::vector<std::string> lines;
};

std::string PluginOr(const Scenario& s, uint32_t formId, const std::string& fallback) {
    return s.PluginOf(formId).value_or(fallback);
}

// The plugins a blueprint of this scenario needs: the base master, the
// worldspace's add-on when it is one of the two with worldspaces of their
// own, the workshop's plugin unless it is one of those already named, and the
// items' plugins in the order of their first item.
std::vector<std::string> ExpectedPlugins(const Scenario& s) {
    std::vector<std::string> plugins = {kBaseMaster};
    std::string worldspacePlugin = kBaseMaster;
    if (s.worldspace) {
        worldspacePlugin = PluginOr(s, *s.worldspace, kBaseMaster);
        // Only these two add-ons put the worldspace's plugin on the list; a worldspace from any
        // other plugin adds nothing here.
        if (worldspacePlugin == "DLCCoast.esm" || worldspacePlugin == "DLCBrightvale.esm")
            plugins.push_back(worldspacePlugin);
    }
    const std::string workshopPlugin = PluginOr(s, s.workshopRef, kBaseMaster);
    if (workshopPlugin != kBaseMaster && workshopPlugin != worldspacePlugin)
        plugins.push_back(workshopPlugin);
    for (const ScenarioItem& item : s.items) {
        const std::string plugin = PluginOr(s, item.form, kBaseMaster);
        bool known = false;
        // A linear search over the list so far drops repeats and keeps each plugin at its
        // first-seen place.
        for (const std::string& p : plugins) known = known || p == plugin;
        if (!known) plugins.push_back(plugin);
    }
    return plugins;
}

ScriptValue F(float f) {
    return ScriptValue::Float(f);
}

}  // namespace

std::vector<std::string> CompareRoundTrip(const Scenario& s, const Readback& r) {
    Comparison c;

    // The export date is the run's own; the worldspace's name comes from the
    // plug-in's table of the game's worldspaces. Neither follows from the
    // scenario, so both are left out; the date must still be a full one.
    std::vector<ScriptValue> header = ByLabels(
        HeaderLabels(),
        {{"export_date", ScriptValue::String("")},
         {"item_count", ScriptValue::Int(static_cast<int32_t>(s.items.size()))},
         {"player_name", ScriptValue::String(s.player.value_or("Player"))},
         {"plugin_version", F(s.pluginVersion)},
         {"settlement_name", ScriptValue::String(s.location.value_or("Unknown Settlement"))},
         {"worldspace_id", ScriptValue::String(s.worldspace ? LocalIdText(*s.worldspace) : "")},
         {"worldspace_id_dec", s.worldspace ? LocalIdValue(*s.worldspace) : ScriptValue::Int(0)},
         {"worldspace_name", ScriptValue::String("")},
         {"worldspace_plugin",
          ScriptValue::String(s.worldspace ? PluginOr(s, *s.worldspace, kBaseMaster)
                                           : kBaseMaster)}});
    // Copying the read-back date and worldspace name into the expectation makes those two members
    // always match, so only the date's length of 19 characters is checked. An unusable header is
    // left for c.Struct below to report once.
    if (IsUsableStruct(r.header, header.size())) {
        header[kExportDate] = r.header.elements[kExportDate];
        header[kWorldName] = r.header.elements[kWorldName];
        if (r.header.elements[kExportDate].s.size() != 19)
            c.Differ("header.export_date", "a date and time", Show(r.header.elements[kExportDate]));
    }
    c.Struct("header", r.header, header, HeaderLabels());

    const ScriptValue expectedPlugins = ScriptValue::StringArray(ExpectedPlugins(s));
    // A mismatch gives one line for the whole list, with both lists described, not one line per
    // plugin.
    if (!(r.pluginsRequired == expectedPlugins))
        c.Differ("plugins_required", Describe(expectedPlugins), Describe(r.pluginsRequired));

    c.Struct(
        "workshop", r.workshop,
        ByLabels(WorkshopLabels(),
                 {{"workshop_id", ScriptValue::String(LocalIdText(s.workshopRef))},
                  {"workshop_id_dec", LocalIdValue(s.workshopRef)},
                  {"workshop_baseid_dec", LocalIdValue(s.workshopBase)},
                  {"workshop_plugin", ScriptValue::String(PluginOr(s, s.workshopRef, kBaseMaster))},
                  {"posX", F(s.workshopPos.x)},
                  {"posY", F(s.workshopPos.y)},
                  {"posZ", F(s.workshopPos.z)},
                  {"rotX", F(s.workshopRot.x)},
                  {"rotY", F(s.workshopRot.y)},
                  {"rotZ", F(s.workshopRot.z)}}),
        WorkshopLabels());

    // An export without items has no items to read back: None.
    const std::size_t count = s.items.size();
    for (const ScriptValue* array : {&r.items, &r.extraProps}) {
        const char* name = array == &r.items ? "items" : "extra_props";
        // A None array counts as empty, so a scenario without items matches a None or an empty
        // readback.
        const std::size_t got = array->isNone ? 0 : array->elements.size();
        if (got != count)
            c.Differ(Format("%s count", name), std::to_string(count), std::to_string(got));
    }
    // The loop is bounded by both sizes, so a short readback is reported once by the count check
    // above and is never read past its end.
    for (std::size_t k = 0; k < count && k < r.items.elements.size(); ++k) {
        const ScenarioItem& item = s.items[k];
        c.Struct(
            Format("items[%zu]", k), r.items.elements[k],
            ByLabels(ItemLabels(),
                     {{"plugin_name", ScriptValue::String(PluginOr(s, item.form, kBaseMaster))},
                      {"FormID", ScriptValue::String(LocalIdText(item.form))},
                      {"FormID_dec", ScriptValue::Int(static_cast<int32_t>(item.form))},
                      {"name", ScriptValue::String(item.refName.value_or("unknown item"))},
                      {"posX", F(item.pos.x)},
                      {"posY", F(item.pos.y)},
                      {"posZ", F(item.pos.z)},
                      {"rotX", F(item.rot.x)},
                      {"rotY", F(item.rot.y)},
                      {"rotZ", F(item.rot.z)}}),
            ItemLabels());
    }
    for (std::size_t k = 0; k < count && k < r.extraProps.elements.size(); ++k) {
        std::map<std::string, ScriptValue> flags;
        // Flags are keyed by their names from kFlagNames, so ByLabels can place them by the
        // extra-properties labels.
        for (std::size_t f = 0; f < kFlagNames.size(); ++f)
            flags[kFlagNames[f]] = ScriptValue::Int(s.items[k].flags[f]);
        c.Struct(Format("extra_props[%zu]", k), r.extraProps.elements[k],
                 ByLabels(ExtraPropertiesLabels(), flags), ExtraPropertiesLabels());
    }
    return c.lines;
}

}  // namespace korvane_tool
