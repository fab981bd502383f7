// A blueprint rewritten at the same path between two reader calls: whatever
// the change of its bytes (shorter, longer, same length, a prefix of the old
// bytes, an extension of them), the next readers see the file's new state.
#include <string>
#include <vector>

#include "fixtures/example_blueprint.h"
#include "import_test_support.h"

namespace quillmere_test {
namespace {

constexpr char kPath[] = "slot/bp_settler_sanctuary_171022140509.json";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct Rewrite {
    const char* name;
    std::string before;
    std::string after;
    std::string player;  // GetBlueprintHeader's player_name after the rewrite
    std::size_t items;   // elements of both item readers after the rewrite
};

std::vector<Rewrite> Rewrites() {
    const std::string example = kExampleBlueprint;
    const std::string withoutLastLineFeed = example.substr(0, example.size() - 1);
    const std::string renamed = Replaced(example, "\"Settler\"", "\"Wanderer\"");
    const std::string oneItem =
        R"({"header": {"player_name": "Settler"}, "workshop": {"id": "1"}, "items": [{"idx": 0}]})";
    return {
        {"a prefix: the last line feed removed", example, withoutLastLineFeed, "Settler", 2},
        {"an extension: a line feed added", withoutLastLineFeed, example, "Settler", 2},
        {"an extension: text after the old end", example, example + "\n\n", "Settler", 2},
        {"same length, one name changed", Replaced(example, "\"Settler\"", "\"Settlex\""), example,
         "Settler", 2},
        {"shorter, other bytes", example, oneItem, "Settler", 1},
        {"longer, other bytes", oneItem, renamed, "Wanderer", 2},
        {"a prefix that is no longer a blueprint", example, example.substr(0, 40), "<none>", 0},
    };
}

class BlueprintRewriteTest : public ImportTest {
  protected:
    ScriptValue Read(const std::string& reader) {
        return Call(reader, {ScriptValue::String(kPath)});
    }
    // Every reader, as an import calls them: the player's name and the
    // element counts of the two item readers.
    std::string Player() {
        const ScriptValue header = Read("GetBlueprintHeader");
        return header.isNone ? "<none>" : header.elements.at(2).s;
    }
    std::vector<std::size_t> ItemCounts() {
        Read("GetPluginsRequired");
        Read("GetWorkshopData");
        return {Read("GetItemsFromBlueprint").elements.size(),
                Read("GetExtraPropsFromBlueprint").elements.size()};
    }
};

TEST_F(BlueprintRewriteTest, EveryChangeOfTheBytesIsReadAfresh) {
    for (const Rewrite& r : Rewrites()) {
        SCOPED_TRACE(r.name);
        WriteFile(kPath, r.before);
        // The readers keep the parse of the file as it was before (the last
        // reader of an import, GetExtraPropsFromBlueprint, would let it go).
        ASSERT_NE(Player(), "<none>");
        Read("GetItemsFromBlueprint");

        WriteFile(kPath, r.after);
        const LogWatch log;
        EXPECT_EQ(Player(), r.player);
        EXPECT_EQ(ItemCounts(), (std::vector<std::size_t>{r.items, r.items}));
        if (r.player != "<none>") {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

}  // namespace
}  // namespace quillmere_test
