// Where a store stages the new blueprint: inside the slot folder, under the
// plug-in's own name. What a player keeps beside the slot folder, whatever
// its name, is never touched, and whatever an interrupted store left in the
// staging place never stops the next one.
#include <functional>
#include <map>

#include "settlement_fixture.h"

namespace quillmere_test {
namespace {

const std::string kBlueprints = korvane::BlueprintsFolderPath();
const std::string kSlot = korvane::SlotFolder(3);

class StagingTest : public SettlementTest {
  protected:
    // The names in the slot folder after a store (dot entries included).
    std::vector<std::string> SlotNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(kSlot)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

// A player's own folder, or a plain file, named like the slot plus
// ".saving" (the name an earlier version staged under) stays as it is, and
// the store works.
TEST_F(StagingTest, APlayersEntriesBesideTheSlotAreNeverTouched) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::string beside = std::string(kSlot) + ".saving";
    const Case cases[] = {
        {"a folder with files",
         [&] {
             WriteFile(beside + "/notes.txt", "my notes");
             WriteFile(beside + "/inner/bp_mine.json", "{}");
         }},
        {"a plain file", [&] { WriteFile(beside, "my file"); }},
        {"a folder and files of other names",
         [&] {
             WriteFile(std::string(kSlot) + ".bak/bp_old.json", "{}");
             WriteFile(std::string(kBlueprints) + "/.saving/x.txt", "x");
         }},
    };
    PrepareExport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kBlueprints);
        c.make();
        auto before = TreeSnapshot(kBlueprints);
        const LogWatch log;
        ASSERT_TRUE(Store(kSlot));
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.rfind("PapyrusQuillmere::", 0), 0u) << line;
        }
        const std::vector<std::string> names = SlotNames();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("bp_settler_sanctuary_", 0), 0u);
        auto after = TreeSnapshot(kBlueprints);
        after.erase("3/" + names[0]);
        before.erase("3");
        after.erase("3");
        EXPECT_EQ(after, before);
    }
}

// Whatever an interrupted store left in the staging place (a folder with a
// half-written blueprint, a plain file, a folder of folders) goes, and the
// store works; a failed store leaves no staging place behind.
TEST_F(StagingTest, WhatAnInterruptedStoreLeftIsReplaced) {
    const std::string staging = std::string(kSlot) + "/.saving";
    const std::vector<std::function<void()>> leftovers = {
        [&] { WriteFile(staging + "/bp_settler_sanctuary_half.json", "{\"hea"); },
        [&] { WriteFile(staging, "a file where the folder goes"); },
        [&] { WriteFile(staging + "/a/b/.hidden", "x"); },
    };
    PrepareExport();
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        SCOPED_TRACE(i);
        fs::remove_all(kBlueprints);
        WriteFile(std::string(kSlot) + "/bp_previous.json", "{}");
        leftovers[i]();
        ASSERT_TRUE(Store(kSlot));
        const std::vector<std::string> names = SlotNames();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("bp_settler_sanctuary_", 0), 0u);
    }
}

// A store that fails into a slot folder that did not exist leaves none: the
// list still shows the slot as "none", and nothing else was made in it.
TEST_F(StagingTest, AFailedStoreIntoANewSlotLeavesNoSlotFolder) {
    Call("Init", {ScriptValue::Reference(host.AddReference(0x16, std::string(300, 'x'))),
                  ScriptValue::Float(1.0f), ScriptValue::Int(0)});
    fs::create_directories(kBlueprints);
    EXPECT_FALSE(Store(kSlot));
    EXPECT_FALSE(fs::exists(kSlot));
    EXPECT_EQ(Call("LoadBlueprintList", {ScriptValue::String("")}).elements.at(2).s, "none");
}

}  // namespace
}  // namespace quillmere_test
