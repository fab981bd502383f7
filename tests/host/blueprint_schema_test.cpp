// The blueprint's tables against the struct declarations of the mod's
// script: every row's member, in order and of its kind, as the script
// declares it, so the library's structs (shaped by the rows) and the
// script's cannot drift apart.
#include "blueprint/blueprint_schema.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugin_fixture.h"
#include "script_declarations.h"

namespace quillmere_test {
namespace {

namespace schema = quillmere::schema;

// The declarations travel beside the test program (copied at build time).
fs::path DeclarationsPath() {
    return fs::path(korvane::DefaultPluginPath()).parent_path() / "scripts" / "Quillmere.psc";
}

std::string ScriptTypeOf(schema::Kind kind) {
    switch (kind) {
        case schema::Kind::Text:
            return "String";
        case schema::Kind::Int:
            return "Int";
        case schema::Kind::Float:
            return "Float";
    }
    return "?";
}

struct Row {
    std::string member;
    std::string type;
};

template <class Rows>
std::vector<Row> RowsOf(const Rows& rows) {
    std::vector<Row> out;
    for (const auto& row : rows) out.push_back({std::string(row.member), ScriptTypeOf(row.kind)});
    return out;
}

TEST(BlueprintSchemaTest, EveryRowIsTheScriptStructsMember) {
    const ScriptDeclarations script = ParseScriptDeclarations(ReadFile(DeclarationsPath()));
    const struct {
        const char* structName;
        std::vector<Row> rows;
    } sections[] = {
        {"BlueprintHeader", RowsOf(schema::kHeaderFields)},
        {"WorkshopData", RowsOf(schema::kWorkshopFields)},
        {"SettlementItem", RowsOf(schema::kItemFields)},
        {"ExtraProperties", RowsOf(schema::kFlagFields)},
    };
    for (const auto& section : sections) {
        const ScriptStructDeclaration* declared = nullptr;
        for (const ScriptStructDeclaration& s : script.structs) {
            if (s.name == section.structName) declared = &s;
        }
        ASSERT_NE(declared, nullptr) << section.structName;
        ASSERT_EQ(declared->members.size(), section.rows.size()) << section.structName;
        for (std::size_t i = 0; i < section.rows.size(); ++i) {
            EXPECT_EQ(section.rows[i].member, declared->members[i].name)
                << section.structName << " member " << i;
            EXPECT_EQ(section.rows[i].type, declared->members[i].type)
                << section.structName << "." << declared->members[i].name;
        }
    }
}

}  // namespace
}  // namespace quillmere_test
