/*
 * Renders the readback as a plain-text report: header, required plugins and workshop first, then a
 * table of items grouped by plugin, with each item's flags as a row of letters. Each struct is
 * used only after IsUsableStruct accepts it with the expected member count. Otherwise its section
 * prints kNone, and an unreadable item keeps its index but shows (None). Items and extra
 * properties are matched by index, so the flags column of item k comes from extra_props[k].
 */
#include "readback_summary.h"

#include <cstdio>
#include <map>

#include "scenario.h"
#include "text_format.h"

namespace korvane_tool {

namespace {

using korvane::ScriptValue;

// One letter per flag, in the order of the flags; "." for 0, "!" for a value
// other than 0 and 1.
constexpr char kFlagLetters[] = "PGCATFM";

// Floats use %g, which gives six significant digits, so 1234.5678 prints as 1234.57. The JSON
// output keeps the full value.
std::string Num(const ScriptValue& v) {
    return v.type == korvane::ScriptType::Float ? Format("%g", static_cast<double>(v.f))
                                                : std::to_string(v.i);
}

// axes holds the three member indexes, such as kWorkshopPos or kWorkshopRot, to pick out of the
// struct.
std::string Triple(const ScriptValue& s, const Axes& axes) {
    return Num(s.elements[axes[0]]) + ", " + Num(s.elements[axes[1]]) + ", " +
           Num(s.elements[axes[2]]);
}

std::string Flags(const ScriptValue& props) {
    if (!IsUsableStruct(props, ExtraPropertiesLabels().size())) return "-";
    std::string letters;
    for (std::size_t f = 0; f < kFlagNames.size(); ++f) {
        // FlagMember maps the flag's position to its member index in the struct. For example,
        // isPowered 1, isCreated 1, isTurret 2 and the rest 0 give "P.C.!..".
        const int32_t value = props.elements[FlagMember(f)].i;
        letters += value == 0 ? '.' : value == 1 ? kFlagLetters[f] : '!';
    }
    return letters;
}

const char* const kNone = "None (see the debug log for why)";

}  // namespace

std::string ReadbackSummary(const std::string& path, const Readback& r) {
    std::string out = "Blueprint " + path + "\n";

    const ScriptValue& h = r.header;
    if (IsUsableStruct(h, HeaderLabels().size())) {
        const auto& m = h.elements;
        out +=
            "  exported      " + m[kExportDate].s + " (plug-in version " + Num(m[kVersion]) + ")\n";
        out += "  player        " + m[kPlayer].s + "\n";
        out += "  settlement    " + m[kSettlement].s + "\n";
        out += "  worldspace    " + m[kWorldName].s + " (" + m[kWorldId].s + " of " +
               m[kWorldPlugin].s + ")\n";
        out += "  item count    " + Num(m[kItemCount]) + "\n";
    } else {
        out += std::string("  header        ") + kNone + "\n";
    }

    out += "Required plugins  ";
    if (r.pluginsRequired.isNone) {
        out += kNone;
    } else {
        for (std::size_t k = 0; k < r.pluginsRequired.elements.size(); ++k)
            out += (k ? ", " : "") + r.pluginsRequired.elements[k].s;
    }
    out += "\n";

    const ScriptValue& w = r.workshop;
    if (IsUsableStruct(w, WorkshopLabels().size())) {
        const auto& m = w.elements;
        // The base object arrives as a decimal Int and is shown as six hex digits, so 4096 becomes
        // 001000.
        out += "Workshop          " + m[kWorkshopId].s + " of " + m[kWorkshopPlugin].s +
               ", base object " + Format("%06X", static_cast<unsigned>(m[kWorkshopBaseDec].i)) +
               "\n";
        out += "  position " + Triple(w, kWorkshopPos) + "; rotation " + Triple(w, kWorkshopRot) +
               "\n";
    } else {
        out += std::string("Workshop          ") + kNone + "\n";
    }

    // Without an item array there is nothing to group, so the report ends here.
    if (r.items.isNone) {
        out += std::string("Items             ") + kNone + "\n";
        return out;
    }
    const auto& items = r.items.elements;
    const auto& props = r.extraProps.elements;
    out += Format("Items             %zu; flags: ", items.size());
    for (std::size_t f = 0; f < kFlagNames.size(); ++f)
        out += Format("%s%c %s", f ? ", " : "", kFlagLetters[f], kFlagNames[f]);
    out += "\n";

    // Grouped by plugin, the plugins in the order their first item comes.
    std::vector<std::string> plugins;
    // The map finds a plugin's group, and the vector keeps the first-seen order that the map's
    // sorted keys would lose. All unreadable items share the "(not readable)" group.
    std::map<std::string, std::vector<std::size_t>> byPlugin;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string plugin = IsUsableStruct(items[k], ItemLabels().size())
                                       ? items[k].elements[kItemPlugin].s
                                       : "(not readable)";
        if (!byPlugin.count(plugin)) plugins.push_back(plugin);
        byPlugin[plugin].push_back(k);
    }
    for (const std::string& plugin : plugins) {
        const std::vector<std::size_t>& group = byPlugin[plugin];
        out += Format("\n%s: %zu item%s\n", plugin.c_str(), group.size(),
                      group.size() == 1 ? "" : "s");
        out += Format("  %5s  %-6s  %-28s %10s %10s %8s %6s %6s %6s  %s\n", "idx", "FormID", "name",
                      "posX", "posY", "posZ", "rotX", "rotY", "rotZ", "flags");
        for (const std::size_t k : group) {
            const ScriptValue& item = items[k];
            // A missing or short extra_props array leaves "-" for every item past its end.
            const std::string flags = k < props.size() ? Flags(props[k]) : "-";
            if (!IsUsableStruct(item, ItemLabels().size())) {
                out += Format("  %5zu  (None)\n", k);
                continue;
            }
            const auto& m = item.elements;
            // Indexes 0 to 2 pick position members and 3 to 5 rotation members, matching the
            // column order of the heading.
            auto g = [&](std::size_t i) {
                return static_cast<double>(m[i < 3 ? kItemPos[i] : kItemRot[i - 3]].f);
            };
            out += Format("  %5zu  %-6s  %-28s %10g %10g %8g %6g %6g %6g  %s\n", k,
                          m[kItemFormId].s.c_str(), m[kItemName].s.c_str(), g(0), g(1), g(2), g(3),
                          g(4), g(5), flags.c_str());
        }
    }
    return out;
}

}  // namespace korvane_tool
