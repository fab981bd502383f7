// The writer serialises the record directly, without a value tree: the
// tables say which keys each section holds, and the order and line starts
// of every section's members are worked out once from them. The bytes are
// those of SerializeBlueprint for the equivalent tree (the layout fuzz
// target holds the two to jsoncpp's own writer).
#include "blueprint/blueprint_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "blueprint/blueprint_json.h"
#include "blueprint/blueprint_schema.h"
#include "blueprint/progress_lines.h"

namespace quillmere {
namespace {

// Where a member's value comes from.
enum class Source { Row, PluginsList, ItemIndex, FlagRow };

struct Member {
    std::string_view key;
    Source source;
    std::size_t row = 0;
    // ",\n" (but for the first member) "\n", the indentation, the quoted key
    // and " : ".
    std::string start;
};

// A section's members in byte order of their keys, with their line starts
// at `indent`.
std::vector<Member> Ordered(std::vector<Member> members, std::size_t indent) {
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.key < b.key; });
    for (std::size_t i = 0; i < members.size(); ++i) {
        Member& m = members[i];
        m.start = i == 0 ? "\n" : ",\n";
        m.start.append(indent, ' ');
        AppendQuotedText(m.start, m.key);
        m.start += " : ";
    }
    return members;
}

template <class Rows>
void AddRows(std::vector<Member>& members, const Rows& rows, Source source) {
    for (std::size_t i = 0; i < rows.size(); ++i) members.push_back({rows[i].key, source, i, {}});
}

struct Layout {
    std::vector<Member> top, header, workshop, item;
    std::string itemStart, itemEnd, sectionEnd;
};

// The document: the sections' keys at indent 3, their members and the
// items' objects at 6, the items' members at 9.
Layout MakeLayout() {
    Layout layout;
    std::vector<Member> top{{schema::kHeaderKey, Source::Row, 0, {}},
                            {schema::kItemsKey, Source::Row, 1, {}},
                            {schema::kWorkshopKey, Source::Row, 2, {}}};
    layout.top = Ordered(top, kBlueprintIndentStep);

    std::vector<Member> header;
    AddRows(header, schema::kHeaderFields, Source::Row);
    header.push_back({schema::kPluginsRequiredKey, Source::PluginsList, 0, {}});
    layout.header = Ordered(header, 2 * kBlueprintIndentStep);

    std::vector<Member> workshop;
    AddRows(workshop, schema::kWorkshopFields, Source::Row);
    layout.workshop = Ordered(workshop, 2 * kBlueprintIndentStep);

    std::vector<Member> item;
    AddRows(item, schema::kItemFields, Source::Row);
    AddRows(item, schema::kFlagFields, Source::FlagRow);
    item.push_back({schema::kItemIndexKey, Source::ItemIndex, 0, {}});
    layout.item = Ordered(item, 3 * kBlueprintIndentStep);

    layout.itemStart = "\n" + std::string(2 * kBlueprintIndentStep, ' ') + "{";
    layout.itemEnd = "\n" + std::string(2 * kBlueprintIndentStep, ' ') + "}";
    layout.sectionEnd = "\n" + std::string(kBlueprintIndentStep, ' ');
    return layout;
}

const Layout& TheLayout() {
    static const Layout layout = MakeLayout();
    return layout;
}

template <class Record>
void AppendValue(std::string& out, const schema::Field<Record>& row, const Record& record) {
    switch (row.kind) {
        case schema::Kind::Text:
            AppendQuotedText(out, record.*row.text);
            break;
        case schema::Kind::Int:
            AppendIntegerText(out, row.IntOf(record));
            break;
        case schema::Kind::Float:
            AppendRealText(out, static_cast<double>(record.*row.real));
            break;
    }
}

// The list on one line while "[ " + the texts joined by ", " + " ]" is
// shorter than the margin, and one text a line otherwise.
void AppendPlugins(std::string& out, const std::vector<std::string>& plugins) {
    const std::size_t count = plugins.size();
    std::vector<std::string> texts;
    bool oneLine = ArrayMayFitOnOneLine(count);
    if (oneLine) {
        std::size_t length = 0;
        texts.reserve(count);
        for (const std::string& plugin : plugins) {
            AppendQuotedText(texts.emplace_back(), plugin);
            length += texts.back().size();
        }
        oneLine = ArrayFitsOnOneLine(count, length);
    }
    if (oneLine) {
        out += "[ ";
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += ", ";
            out += texts[i];
        }
        out += " ]";
        return;
    }
    const std::string inner(3 * kBlueprintIndentStep, ' ');
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        out += '\n';
        out += inner;
        AppendQuotedText(out, plugins[i]);
        if (i + 1 < count) out += ',';
    }
    out += '\n';
    out.append(2 * kBlueprintIndentStep, ' ');
    out += ']';
}

void AppendHeader(std::string& out, const Layout& layout, const PendingExport& record) {
    out += '{';
    bool first = true;
    for (const Member& m : layout.header) {
        const bool list = m.source == Source::PluginsList;
        if (list && record.plugins_required.empty()) continue;
        // The line starts assume every member is there; only the list may
        // be absent, and only the first line lacks the comma.
        out.append(m.start, first && m.start[0] == ',' ? 1 : 0, std::string::npos);
        first = false;
        if (list) {
            AppendPlugins(out, record.plugins_required);
        } else {
            AppendValue(out, schema::kHeaderFields[m.row], record);
        }
    }
    out += layout.sectionEnd;
    out += '}';
}

void AppendWorkshop(std::string& out, const Layout& layout, const PendingWorkshop& workshop) {
    out += '{';
    for (const Member& m : layout.workshop) {
        out += m.start;
        AppendValue(out, schema::kWorkshopFields[m.row], workshop);
    }
    out += layout.sectionEnd;
    out += '}';
}

void AppendItems(std::string& out, const Layout& layout, const PendingExport& record) {
    const PendingFlags noFlags{};
    out += '[';
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const PendingItem& item = record.items[i];
        const PendingFlags& flags = i < record.flags.size() ? record.flags[i] : noFlags;
        out += layout.itemStart;
        for (const Member& m : layout.item) {
            out += m.start;
            switch (m.source) {
                case Source::Row:
                    AppendValue(out, schema::kItemFields[m.row], item);
                    break;
                case Source::FlagRow:
                    AppendValue(out, schema::kFlagFields[m.row], flags);
                    break;
                case Source::ItemIndex:
                    AppendIntegerText(out, static_cast<int32_t>(i));
                    break;
                case Source::PluginsList:
                    break;
            }
        }
        out += layout.itemEnd;
        if (i + 1 < record.items.size()) out += ',';
    }
    out += layout.sectionEnd;
    out += ']';
}

}  // namespace

std::string WriteBlueprintDocument(const PendingExport& record) {
    const Layout& layout = TheLayout();
    std::string out;
    // About 600 bytes an item; growing past a guess costs a few copies only.
    out.reserve(1024 + record.items.size() * 640);
    out += '{';
    bool first = true;
    for (const Member& m : layout.top) {
        if (m.key == schema::kItemsKey && record.items.empty()) continue;
        out.append(m.start, first && m.start[0] == ',' ? 1 : 0, std::string::npos);
        first = false;
        if (m.key == schema::kHeaderKey) {
            AppendHeader(out, layout, record);
        } else if (m.key == schema::kWorkshopKey) {
            AppendWorkshop(out, layout, record.workshop);
        } else {
            AppendItems(out, layout, record);
        }
    }
    out += "\n}\n";
    return out;
}

void LogStoreProgress(const PendingExport& record) {
    static constexpr char kNative[] = "StoreDataToBlueprint";
    LogWorkshopLine(kNative, record.workshop);
    const PendingFlags noFlags{};
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const auto number = static_cast<int32_t>(i);
        LogItemLine(kNative, number, record.items[i]);
        LogFlagLine(kNative, number, i < record.flags.size() ? record.flags[i] : noFlags);
    }
    LogHeaderLine(kNative, record);
}

}  // namespace quillmere
