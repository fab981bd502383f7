#include "blueprint/content_readers.h"

#include "blueprint/blueprint_loader.h"
#include "blueprint/last_parsed_blueprint.h"
#include "blueprint/progress_lines.h"
#include "blueprint/schema_reader.h"
#include "common/debug_log.h"
#include "common/settings.h"

namespace quillmere {
namespace {

// Reads every element of items into `result` with `convert`, a callable
// that fills one struct from one element and logs it. Results are never
// partial: on any failure the array is None.
template <typename Struct, typename Convert>
VMArray<Struct> ReadItems(const BSFixedString& path, Convert&& convert) {
    VMArray<Struct> result;
    const bool read = ReadBlueprint(path.c_str(), [&](const Json::Value& root) {
        const Json::Value& items = root[schema::kItemsKey.data()];
        if (!SectionPresent(items)) {
            LogError("no items in blueprint: %s", path.c_str());
            return false;
        }
        const Json::ArrayIndex count = items.size();
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            Struct element;
            convert(items[i], element, i);
            // A struct the machine cannot make (a declined creation, a
            // script type of another shape) stays a None element: the array
            // keeps one element per item, so the two item arrays stay
            // parallel.
            result.Append(element, true);
        }
        return true;
    });
    if (!read) {
        result = VMArray<Struct>();
        result.MarkNone(true);
    }
    return result;
}

}  // namespace

WorkshopData GetWorkshopData(StaticFunctionTag*, BSFixedString path) {
    WorkshopData result;
    const bool read = ReadBlueprint(path.c_str(), [&](const Json::Value& root) {
        const Json::Value& w = root[schema::kWorkshopKey.data()];
        if (!SectionPresent(w)) {
            LogError("no workshop data in blueprint: %s", path.c_str());
            return false;
        }
        static const SchemaReader<schema::kWorkshopFields> members;
        members.Read(w, result);
        return true;
    });
    if (!read) {
        result.SetNone(true);
        return result;
    }
    if (ProgressLinesWanted()) LogWorkshopLine("GetWorkshopData", result);
    return result;
}

VMArray<SettlementItem> GetItemsFromBlueprint(StaticFunctionTag*, BSFixedString path) {
    static const SchemaReader<schema::kItemFields> members;
    return ReadItems<SettlementItem>(
        path, [](const Json::Value& item, SettlementItem& s, Json::ArrayIndex i) {
            members.Read(item, s);
            if (ProgressLinesWanted()) {
                LogItemLine("GetItemsFromBlueprint", static_cast<int32_t>(i), s);
            }
        });
}

VMArray<ExtraProperties> GetExtraPropsFromBlueprint(StaticFunctionTag*, BSFixedString path) {
    static const SchemaReader<schema::kFlagFields> members;
    VMArray<ExtraProperties> result = ReadItems<ExtraProperties>(
        path, [](const Json::Value& item, ExtraProperties& p, Json::ArrayIndex i) {
            members.Read(item, p);
            if (ProgressLinesWanted()) {
                LogFlagLine("GetExtraPropsFromBlueprint", static_cast<int32_t>(i), p);
            }
        });
    // The last of the readers a script calls for one blueprint: the kept
    // parse has served its import, and a large one should not stay in the
    // game's memory until the next import.
    ForgetParsedBlueprint();
    return result;
}

}  // namespace quillmere
