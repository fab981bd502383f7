#include "blueprint/header_readers.h"

#include <string>

#include "blueprint/blueprint_loader.h"
#include "blueprint/progress_lines.h"
#include "blueprint/schema_reader.h"
#include "common/debug_log.h"
#include "common/settings.h"

namespace quillmere {
namespace {

// Every header reader starts here: the section must be there before anything
// is read from it.
const Json::Value* HeaderSection(const Json::Value& root, const char* path) {
    const Json::Value& header = root[schema::kHeaderKey.data()];
    if (!SectionPresent(header)) {
        LogError("no header in blueprint: %s", path);
        return nullptr;
    }
    return &header;
}

}  // namespace

BlueprintHeader GetBlueprintHeader(StaticFunctionTag*, BSFixedString path) {
    BlueprintHeader result;
    const bool read = ReadBlueprint(path.c_str(), [&](const Json::Value& root) {
        const Json::Value* header = HeaderSection(root, path.c_str());
        if (header == nullptr) return false;
        static const SchemaReader<schema::kHeaderFields> members;
        members.Read(*header, result);
        return true;
    });
    if (!read) {
        result.SetNone(true);
        return result;
    }
    if (ProgressLinesWanted()) LogHeaderLine("GetBlueprintHeader", result);
    return result;
}

VMArray<BSFixedString> GetPluginsRequired(StaticFunctionTag*, BSFixedString path) {
    VMArray<BSFixedString> result;
    std::string listed;
    const bool read = ReadBlueprint(path.c_str(), [&](const Json::Value& root) {
        const Json::Value* header = HeaderSection(root, path.c_str());
        if (header == nullptr) return false;
        const Json::Value& plugins = (*header)[schema::kPluginsRequiredKey.data()];
        const Json::ArrayIndex count = plugins.size();
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            const BSFixedString plugin = TextValue(plugins[i]);
            result.Append(plugin, true);
            if (i > 0) listed += ';';
            listed += plugin.c_str();
        }
        return true;
    });
    if (!read) {
        result = VMArray<BSFixedString>();
        result.MarkNone(true);
        return result;
    }
    // An empty list is a real result, though scripts receive it as None like
    // every array without elements. The log line keeps the name it has
    // always had in the log.
    if (ProgressLinesWanted()) LogPluginsLine("GetPluiginsRequired", listed);
    return result;
}

}  // namespace quillmere
