// Exporting a settlement through the natives, as the mod's scripts do it.
#include <regex>

#include "fixtures/example_blueprint.h"
#include "plugin_fixture.h"

namespace quillmere_test {
namespace {

using korvane::Form;
using korvane::ObjectReference;

// Folder of slot 3 as SlotFolder gives it. It is the default for Store and SlotBlueprint, and
// FilesIn and ReadFile use it as a path relative to the current folder.
const std::string kSlot3 = korvane::SlotFolder(3);

// Wraps a vector as a script float array so the eight parallel arrays of a Save128Items call stay
// short to write.
ScriptValue Floats(std::vector<float> v) {
    return ScriptValue::FloatArray(std::move(v));
}
// Same as Floats, for the seven int arrays of a Save128ExtraProps call.
ScriptValue Ints(std::vector<int32_t> v) {
    return ScriptValue::IntArray(std::move(v));
}

// Lists a folder's entries, both files and subfolders, dot names included, without descending, in
// sorted order. Tests can then compare against a fixed vector; ".keep" sorts before "bp_..."
// because '.' comes before 'b'.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // An absent folder gives an empty list rather than letting directory_iterator throw, so a
    // refused or failed store can be checked by counting entries.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Fixture for every test here: the plug-in is loaded by PluginTest, and this adds a load order and
// a player reference that Init is given.
class ExportTest : public PluginTest {
  protected:
    void SetUp() override {
        PluginTest::SetUp();
        // The top byte of a form id indexes this list. For example, 0x05000ABC falls in
        // DLCworkshop01.esm, as the Save128Items log line in the progress test shows.
        host.SetLoadOrder({"Korvane.esm", "DLCRobot.esm", "DLCworkshop02.esm", "DLCCoast.esm",
                           "DLCBrightvale.esm", "DLCworkshop01.esm"});
        // The player's name "Settler" appears lowercased as the first word of each blueprint file
        // name, "bp_settler_...".
        player = host.AddReference(0x00000014, "Settler");
    }

    // Init, SaveHeader and SaveWorkshopData of the example settlement.
    void StartExample(uint32_t debugLevel = 0) {
        // The third argument is the debug level: at 0 no "PapyrusQuillmere::" progress lines are
        // logged, at 1 they are.
        Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(1.0f),
                      ScriptValue::Int(static_cast<int32_t>(debugLevel))});
        Form* worldspace = host.AddForm(0x00001A2B);
        // "Sanctuary" is the longest word of this name, so it becomes the short name "sanctuary"
        // in the file name.
        Form* location = host.AddLocation(0x0001F000, "Sanctuary Hills");
        Call("SaveHeader", {ScriptValue::Int(2), ScriptValue::FormValue(worldspace),
                            ScriptValue::FormValue(location)});
        // A workshop reference with no name. Its id 0x249E3 is logged as "0249E3" and as the
        // decimal 149987.
        ObjectReference* workshop = host.AddReference(0x000249E3, std::nullopt);
        Form* workshopBase = host.AddForm(0x0001F4A2);
        // Position x, y, z, then rotation x, y, z, in the order the log line of SaveWorkshopData
        // prints them.
        Call("SaveWorkshopData",
             {ScriptValue::Reference(workshop), ScriptValue::FormValue(workshopBase),
              ScriptValue::Float(-80.5f), ScriptValue::Float(1024.5f), ScriptValue::Float(16.5f),
              ScriptValue::Float(0.0f), ScriptValue::Float(0.0f), ScriptValue::Float(179.9f)});
    }

    // Saves two items: a chair from the base master and a generator from DLCworkshop01.esm. Index
    // i of every array belongs to item i.
    void SaveExampleItems() {
        Form* chair = host.AddForm(0x0001A2B3);
        Form* generator = host.AddForm(0x05000ABC);
        ObjectReference* chairRef = host.AddReference(0xFF000801, "Chair");
        ObjectReference* generatorRef = host.AddReference(0xFF000802, std::nullopt);
        // The arrays are forms, references, then posX, posY, posZ, rotX, rotY, rotZ. Item 1, for
        // example, gets posX -12.75, posY 0.1, posZ 3 and rotZ 270.
        Call("Save128Items",
             {ScriptValue::FormArray({chair, generator}),
              ScriptValue::ReferenceArray({chairRef, generatorRef}), Floats({1024.5f, -12.75f}),
              Floats({-2048.25f, 0.1f}), Floats({45.5f, 3.0f}), Floats({0, 0}), Floats({0, 0}),
              Floats({90.0f, 270.0f})});
        // The seven flags are isPowered, isGenerator, isCreated, isActor, isTurret, isFarmAnimal
        // and isTamedCreature. Item 0 gets 1, 0, 1, 0, 0, 0, 0.
        Call("Save128ExtraProps", {Ints({1, 0}), Ints({0, 1}), Ints({1, 1}), Ints({0, 0}),
                                   Ints({0, 0}), Ints({0, 0}), Ints({0, 0})});
    }

    // Runs StoreDataToBlueprint on a slot folder and turns its Bool result into a C++ bool. A
    // result of any other type is flagged as a failed expectation.
    bool Store(const std::string& slot = kSlot3) {
        const ScriptValue result = Call("StoreDataToBlueprint", {ScriptValue::String(slot)});
        EXPECT_EQ(result.type, korvane::ScriptType::Bool);
        return result.i != 0;
    }

    // The one blueprint in a slot folder.
    fs::path SlotBlueprint(const std::string& slot = kSlot3) {
        // When the expectation of exactly one file fails, the empty path returned below keeps
        // front() from being called on an empty vector.
        std::vector<fs::path> files = FilesIn(slot);
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }

    // Set in SetUp before any test body runs.
    ObjectReference* player = nullptr;
};

// Pulls the 19-character export date out of a written blueprint. It returns an empty string when
// the member is absent, which the size check in the caller then rejects.
std::string ExportDateOf(const std::string& blueprint) {
    std::smatch match;
    // Only digits, spaces, hyphens and colons are matched, enough for a date such as "2017-10-22
    // 14:05:09".
    const std::regex date("\"export_date\" : \"([0-9: -]{19})\"");
    return std::regex_search(blueprint, match, date) ? match[1].str() : std::string();
}

// Compares the whole written document byte for byte with the fixture. The only difference allowed
// is the export date, which depends on when the test runs.
TEST_F(ExportTest, ExampleSettlementGivesTheDocumentedBytes) {
    StartExample();
    SaveExampleItems();
    ASSERT_TRUE(Store());

    const fs::path file = SlotBlueprint();
    const std::string written = ReadFile(file);
    const std::string date = ExportDateOf(written);
    ASSERT_EQ(date.size(), 19u);
    std::string expected = kExampleBlueprint;
    // The fixture's own date is swapped for the date this run wrote. If that date were not in the
    // fixture, find would give npos and replace would throw.
    expected.replace(expected.find("2017-10-22 14:05:09"), 19, date);
    EXPECT_EQ(written, expected);

    // The file is named after the player, the settlement and the run's date.
    std::string stamp = date.substr(2);
    // The stamp drops the century and every separator. "2017-10-22 14:05:09" becomes "17-10-22
    // 14:05:09" after substr, then "171022140509", twelve digits.
    stamp.erase(std::remove_if(stamp.begin(), stamp.end(),
                               [](char c) { return c == ' ' || c == '-' || c == ':'; }),
                stamp.end());
    EXPECT_EQ(file.filename().string(), "bp_settler_sanctuary_" + stamp + ".json");
    // The ".saving" marker in the slot must not outlive a successful store.
    EXPECT_FALSE(fs::exists(std::string(kSlot3) + "/.saving"));
}

// The first store must not use up the gathered data: a second store without new calls writes
// identical bytes and leaves one file in the slot.
TEST_F(ExportTest, StoringTwiceWritesTheSameDocument) {
    StartExample();
    SaveExampleItems();
    ASSERT_TRUE(Store());
    const std::string first = ReadFile(SlotBlueprint());
    ASSERT_TRUE(Store());
    EXPECT_EQ(ReadFile(SlotBlueprint()), first);
}

// Seeds the slot with an old blueprint, a text file, a subfolder and a dot file, and puts a file
// in slot 4.
TEST_F(ExportTest, ClearingTheSlotKeepsOnlyTheNewBlueprintAndDotFiles) {
    const fs::path slot = kSlot3;
    WriteFile(slot / "bp_old_blueprint.json", "{}");
    WriteFile(slot / "notes.txt", "notes");
    WriteFile(slot / "old" / "inner.json", "{}");
    WriteFile(slot / ".keep", "");
    WriteFile(fs::path(korvane::SlotFolder(4)) / "other.json", "{}");

    StartExample();
    ASSERT_TRUE(Store());

    std::vector<fs::path> files = FilesIn(slot);
    // Only ".keep" and the new blueprint survive. The clearing removes both other files and the
    // subfolder together with its contents.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), ".keep");
    // rfind with position 0 is a starts-with test: it returns 0 only when the name begins with the
    // prefix.
    EXPECT_EQ(files[1].filename().string().rfind("bp_settler_sanctuary_", 0), 0u);
    // Other slots are never touched.
    EXPECT_TRUE(fs::exists(fs::path(korvane::SlotFolder(4)) / "other.json"));
}

TEST_F(ExportTest, MissingSlotFolderIsCreated) {
    StartExample();
    // Slot 10 has no folder yet, so the store must create it before writing.
    ASSERT_TRUE(Store(korvane::SlotFolder(10)));
    EXPECT_EQ(FilesIn(korvane::SlotFolder(10)).size(), 1u);
}

// Without any Save128Items call the document has no "items" member at all, while the workshop
// object is still written.
TEST_F(ExportTest, NoItemsMeansNoItemsMember) {
    StartExample();
    ASSERT_TRUE(Store());
    const std::string written = ReadFile(SlotBlueprint());
    EXPECT_EQ(written.find("\"items\""), std::string::npos);
    EXPECT_NE(written.find("\"workshop\" : {"), std::string::npos);
}

// Stores a good blueprint first, so a later failed creation can be checked against it.
TEST_F(ExportTest, AFailedCreationKeepsThePreviousBlueprint) {
    StartExample();
    ASSERT_TRUE(Store());
    const fs::path previous = SlotBlueprint();
    const std::string previousBytes = ReadFile(previous);

    // A player name no file system takes as a file name: too long.
    Call("Init", {ScriptValue::Reference(host.AddReference(0x16, std::string(300, 'x'))),
                  ScriptValue::Float(1.0f), ScriptValue::Int(0)});
    // LogWatch collects only the lines logged after it is made, so the last line is the store's
    // own failure message.
    LogWatch log;
    // A 300-byte player name yields a file name longer than a file system accepts, so creating the
    // file fails.
    EXPECT_FALSE(Store());

    // The earlier blueprint is the only entry left, and its bytes are unchanged.
    EXPECT_EQ(FilesIn(kSlot3), std::vector<fs::path>{previous});
    EXPECT_EQ(ReadFile(previous), previousBytes);
    EXPECT_FALSE(fs::exists(std::string(kSlot3) + "/.saving"));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    // The message names the full intended path, which starts with the slot folder and "bp_xxx".
    EXPECT_EQ(lines.back().rfind(std::string("failed to create file: ") + kSlot3 + "/bp_xxx", 0),
              0u)
        << lines.back();
}

#if !defined(_WIN32)
// Windows' narrow calls limit the whole path, so only Linux can show this.
TEST_F(ExportTest, AFileNameAsLongAsTheFileSystemAllowsIsWritten) {
    // "bp_" + 223 bytes + "_settlement_" + 12 digits + ".json": 255 bytes.
    Call("Init", {ScriptValue::Reference(host.AddReference(0x16, std::string(223, 'x'))),
                  ScriptValue::Float(1.0f), ScriptValue::Int(0)});
    // With a None worldspace and a None location, the settlement part of the file name is
    // "settlement", giving the 255-byte total counted in the comment above.
    Call("SaveHeader",
         {ScriptValue::Int(0), ScriptValue::FormValue(nullptr), ScriptValue::FormValue(nullptr)});
    ASSERT_TRUE(Store());
    EXPECT_EQ(SlotBlueprint().filename().string().size(), 255u);
}
#endif

#if !defined(_WIN32)
// A blueprint the clearing cannot remove: on Linux a backslash may stand in
// a file name, while the library's paths take it for a separator, so the
// clearing never reaches that file. The slot must then keep the old
// blueprint alone and the store report its failure.
TEST_F(ExportTest, AnOldBlueprintThatSurvivesTheClearingFailsTheStore) {
    // The backslash is part of the file name here, not a separator.
    const fs::path old = fs::path(kSlot3) / "bp_old\\settler.json";
    WriteFile(old, "{}");
    StartExample();
    // The clearing cannot remove this file, so the store reports false and writes nothing beside
    // it.
    EXPECT_FALSE(Store());
    EXPECT_EQ(FilesIn(kSlot3), std::vector<fs::path>{old});
    EXPECT_EQ(ReadFile(old), "{}");

    // Once the obstacle is gone, the same gathered data stores normally into a slot of one file.
    fs::remove(old);
    EXPECT_TRUE(Store());
    EXPECT_EQ(FilesIn(kSlot3).size(), 1u);
}
#endif

// After a full export, a second Init must reset the workshop, header and items. A store that
// follows only Init then writes defaults rather than the first settlement's values.
TEST_F(ExportTest, ASecondExportWithoutWorkshopOrHeaderWritesTheDefaults) {
    host.AddForm(0x0501F4A2);
    StartExample();
    // Overrides StartExample's workshop with one whose base form lies in DLCworkshop01.esm.
    Call("SaveWorkshopData", {ScriptValue::Reference(host.AddReference(0x051249E3, std::nullopt)),
                              ScriptValue::FormValue(host.AddForm(0x0511F4A2)),
                              ScriptValue::Float(1), ScriptValue::Float(2), ScriptValue::Float(3),
                              ScriptValue::Float(4), ScriptValue::Float(5), ScriptValue::Float(6)});
    SaveExampleItems();
    ASSERT_TRUE(Store());

    // The next settlement: only Init before the store.
    Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(1), ScriptValue::Int(0)});
    ASSERT_TRUE(Store());
    const std::string written = ReadFile(SlotBlueprint());
    // The raw string must match the writer's indentation and member order exactly: three spaces
    // for the object and six for its members.
    EXPECT_NE(written.find(R"("workshop" : {
      "baseid_dec" : 0,
      "id" : "",
      "id_dec" : 0,
      "plugin" : "Korvane.esm",
      "posX" : 0.0,
      "posY" : 0.0,
      "posZ" : 0.0,
      "rotX" : 0.0,
      "rotY" : 0.0,
      "rotZ" : 0.0
   })"),
              std::string::npos)
        << written;
    // Each default header member is looked for on its own, so a failure names the member that
    // differs.
    for (const char* member :
         {"\"item_count\" : 0,", "\"plugins_required\" : [ \"Korvane.esm\" ],",
          "\"settlement_name\" : \"Unknown Settlement\",", "\"worldspace_id\" : \"\",",
          "\"worldspace_id_dec\" : 0,", "\"worldspace_name\" : \"Unknown Worldspace\",",
          "\"worldspace_plugin\" : \"Korvane.esm\""}) {
        EXPECT_NE(written.find(member), std::string::npos) << member;
    }
    EXPECT_EQ(written.find("\"items\""), std::string::npos);
}

// Builds three chair items with empty position arrays, so only the flag batches differ between
// items.
TEST_F(ExportTest, ExtraPropsTakeTheirCountFromTheFirstArray) {
    StartExample();
    Form* chair = host.AddForm(0x0001A2B3);
    // Empty float arrays still give three items: the form array sets the item count.
    Call("Save128Items",
         {ScriptValue::FormArray({chair, chair, chair}), ScriptValue::ReferenceArray({}),
          Floats({}), Floats({}), Floats({}), Floats({}), Floats({}), Floats({})});
    // isPowered sets the count; a shorter array gives 0, a longer one's
    // extra elements are dropped.
    Call("Save128ExtraProps", {Ints({5, 6, 7}), Ints({1}), Ints({1, 2, 3, 4, 5}), Ints({}),
                               Ints({9, 9, 9}), Ints({-1, 0, 1, 2}), Ints({3, 3})});
    // A batch whose first array is empty adds nothing, whatever the others hold.
    Call("Save128ExtraProps",
         {Ints({}), Ints({8}), Ints({8}), Ints({8}), Ints({8}), Ints({8}), Ints({8})});
    // So the next batch's flags stay with its items.
    Call("Save128Items", {ScriptValue::FormArray({chair}), ScriptValue::ReferenceArray({}),
                          Floats({}), Floats({}), Floats({}), Floats({}), Floats({}), Floats({})});
    Call("Save128ExtraProps",
         {Ints({4}), Ints({4}), Ints({4}), Ints({4}), Ints({4}), Ints({4}), Ints({4})});
    ASSERT_TRUE(Store());
    // Reads the stored file back through the natives: one int array of seven flags for each item,
    // in item order.
    const ScriptValue props =
        Call("GetExtraPropsFromBlueprint", {ScriptValue::String(SlotBlueprint().string())});
    const std::vector<std::vector<int32_t>> expected = {{5, 1, 1, 0, 9, -1, 3},
                                                        {6, 0, 2, 0, 9, 0, 3},
                                                        {7, 0, 3, 0, 9, 1, 0},
                                                        {4, 4, 4, 4, 4, 4, 4}};
    // Four rows: three from the first batch and one from the last. The empty batch added no row.
    ASSERT_EQ(props.elements.size(), expected.size()) << Describe(props);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<int32_t> flags;
        for (const ScriptValue& flag : props.elements[i].elements) flags.push_back(flag.i);
        EXPECT_EQ(flags, expected[i]) << i;
    }
}

TEST_F(ExportTest, EveryControlByteInANameBecomesAnUnderscoreInTheFileName) {
    for (int byte = 0x01; byte <= 0x1F; ++byte) {
        // Tags each failure with the byte under test, since all 31 bytes run in one test.
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        // The player name "a", byte, "b" must give "a_b" for every control byte.
        Call("Init", {ScriptValue::Reference(host.AddReference(0x20, std::string("a") + c + "b")),
                      ScriptValue::Float(1.0f), ScriptValue::Int(0)});
        // A location named "Ab", byte, "c". Only the location's name is set, so the worldspace is
        // None.
        Call("SaveHeader",
             {ScriptValue::Int(0), ScriptValue::FormValue(nullptr),
              ScriptValue::FormValue(host.AddLocation(0x1F000, std::string("Ab") + c + "c"))});
        ASSERT_TRUE(Store());
        // White space separates the settlement's words, and its longest
        // word is its short name.
        const bool space = byte >= 0x09 && byte <= 0x0D;
        // Bytes 0x09 to 0x0D are white space and split the name into "Ab" and "c", so the longest
        // word gives "ab". Any other control byte leaves one word, "Ab\x01c" for example, which
        // gives "ab_c".
        const std::string prefix = std::string("bp_a_b_") + (space ? "ab" : "ab_c") + "_";
        EXPECT_EQ(NarrowName(SlotBlueprint()).rfind(prefix, 0), 0u) << SlotBlueprint();
    }
}

// A plain file sits where the blueprints folder should be, so no slot folder can be made under it.
TEST_F(ExportTest, APathThroughAFileFailsAndDeletesNothing) {
    WriteFile(korvane::BlueprintsFolderPath(), "a file, not a folder");
    StartExample();
    EXPECT_FALSE(Store());
    // The failing store must not delete or overwrite that file.
    EXPECT_EQ(ReadFile(korvane::BlueprintsFolderPath()), "a file, not a folder");
}

// A file in the current folder shows whether a refused slot cleared anything.
TEST_F(ExportTest, SlotFoldersThatWouldClearTooMuchAreRefused) {
    WriteFile("keepme.txt", "game file");
    StartExample();
    // Empty, root, current, parent, a path that resolves to the parent, and a lone backslash.
    // Clearing any of these would reach beyond a slot folder.
    for (const char* slot : {"", "/", ".", "..", "Data/..", "\\"}) {
        LogWatch log;
        EXPECT_FALSE(Store(slot)) << '"' << slot << '"';
        // Every refusal must leave at least one log line.
        EXPECT_FALSE(log.Lines().empty()) << '"' << slot << '"';
    }
    EXPECT_EQ(ReadFile("keepme.txt"), "game file");
}

TEST_F(ExportTest, PlayerNamesCannotLeaveTheSlotFolder) {
    struct Case {
        const char* player;
        const char* prefix;
    };
    // Slashes, backslashes, colons, the characters * ? " < > | and tab each become one underscore.
    // Dots, spaces and byte 0xC9 stay, and ASCII letters are lowercased. "\xC9lise*?\"<>|\t" gives
    // seven underscores plus the separator, eight in all.
    for (const Case& c :
         {Case{"../../x", "bp_.._.._x_sanctuary_"}, Case{"a\\b:c", "bp_a_b_c_sanctuary_"},
          Case{"Red Fox", "bp_red fox_sanctuary_"},
          Case{"\xC9lise*?\"<>|\t", "bp_\xC9lise________sanctuary_"}}) {
        Call("Init", {ScriptValue::Reference(host.AddReference(0x20, std::string(c.player))),
                      ScriptValue::Float(1.0f), ScriptValue::Int(0)});
        Call("SaveHeader", {ScriptValue::Int(0), ScriptValue::FormValue(host.AddForm(0x1A2B)),
                            ScriptValue::FormValue(host.AddLocation(0x1F000, "Sanctuary Hills"))});
        ASSERT_TRUE(Store()) << c.player;
        const fs::path file = SlotBlueprint();
        EXPECT_EQ(NarrowName(file).rfind(c.prefix, 0), 0u) << file;
    }
    // The "../../x" name must not have created a file outside the slot.
    EXPECT_FALSE(fs::exists(gameDir / "x"));
}

#if !defined(_WIN32)
TEST_F(ExportTest, ClearingRemovesLinksWithoutEnteringThem) {
    WriteFile("elsewhere/precious.txt", "keep me");
    fs::create_directories(kSlot3);
    // A link inside the slot points to a folder holding a file that must survive.
    fs::create_directory_symlink(gameDir / "elsewhere", fs::path(kSlot3) / "link");
    StartExample();
    // The store removes the link itself and never deletes through it.
    ASSERT_TRUE(Store());
    EXPECT_EQ(ReadFile("elsewhere/precious.txt"), "keep me");
    // The link is gone and only the new blueprint remains.
    EXPECT_EQ(FilesIn(kSlot3).size(), 1u);
}
#endif

TEST_F(ExportTest, ScriptsThatBreakTheCallingOrderDoNotBreakTheExport) {
    // Before any SaveHeader of this process the export date may be empty;
    // Init with a None player keeps the name; a form that is no location
    // names no settlement; batches with None elements and arrays of other
    // lengths keep the lists parallel.
    Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(2.0f), ScriptValue::Int(0)});
    // A None player keeps the earlier Init's name "Settler".
    Call("Init", {ScriptValue::Reference(nullptr), ScriptValue::Float(2.0f), ScriptValue::Int(0)});
    // The location argument is a worldspace form, not a location, so no settlement name is taken
    // from it.
    Call("SaveHeader",
         {ScriptValue::Int(3), ScriptValue::FormValue(nullptr),
          ScriptValue::FormValue(host.AddForm(0x1A2C, korvane::FormType::Worldspace))});
    Call("SaveWorkshopData", {ScriptValue::Reference(nullptr), ScriptValue::FormValue(nullptr),
                              ScriptValue::Float(1), ScriptValue::Float(2), ScriptValue::Float(3),
                              ScriptValue::Float(4), ScriptValue::Float(5), ScriptValue::Float(6)});
    Form* chair = host.AddForm(0x0001A2B3);
    // Three forms set the item count. The shorter, None or longer arrays may not add or drop
    // items; their absent elements default and their extra ones are dropped.
    Call("Save128Items",
         {ScriptValue::FormArray({chair, nullptr, chair}), ScriptValue::ReferenceArray({nullptr}),
          Floats({1.5f}), Floats({}), ScriptValue::NoneArray(korvane::ScriptType::FloatArray),
          Floats({}), Floats({}), Floats({1, 2, 3, 4})});
    // Only one flag row is given for the three items this batch added.
    Call("Save128ExtraProps",
         {Ints({1}), Ints({}), Ints({1, 1, 1, 1}), Ints({}), Ints({}), Ints({}), Ints({})});
    ASSERT_TRUE(Store());

    const std::string written = ReadFile(SlotBlueprint());
    EXPECT_NE(written.find("\"player_name\" : \"Settler\""), std::string::npos)
        << "the name of an earlier Init stays";
    EXPECT_NE(written.find("\"settlement_name\" : \"Unknown Settlement\""), std::string::npos);
    EXPECT_NE(written.find("\"worldspace_name\" : \"Unknown Worldspace\""), std::string::npos);
    // Three items give indices 0 to 2, so index 2 is present and index 3 must not appear.
    EXPECT_NE(written.find("\"idx\" : 2"), std::string::npos);
    EXPECT_EQ(written.find("\"idx\" : 3"), std::string::npos);
    // The None form: base master, local id 000000, full id 0.
    EXPECT_NE(written.find("\"FormID\" : \"000000\",\n         \"FormID_dec\" : 0,"),
              std::string::npos);
    // A None form has no name, so the item is written as "unknown item".
    EXPECT_NE(written.find("\"name\" : \"unknown item\""), std::string::npos);
}

// Each case is a full export into slot 3, so each store clears the previous case's blueprint.
TEST_F(ExportTest, PluginsRequiredGathering) {
    struct Case {
        uint32_t worldspace;
        uint32_t workshop;
        std::vector<uint32_t> items;
        int headerCalls;
        const char* expected;
    };
    // Load order: 0 Korvane.esm, 1 DLCRobot.esm, 2 DLCworkshop02.esm,
    // 3 DLCCoast.esm, 4 DLCBrightvale.esm, 5 DLCworkshop01.esm, 6 mod.esp,
    // 7 DLCworkshop03.esm.
    const std::vector<Case> cases = {
        {0x00001A2B, 0x000249E3, {0x1, 0x2}, 1, "[ \"Korvane.esm\" ]"},
        {0x00001A2B,
         0x070249E3,
         {0x1, 0x05000001, 0x2, 0x05000002},
         1,
         "[ \"Korvane.esm\", \"DLCworkshop03.esm\", \"DLCworkshop01.esm\" ]"},
        {0x03004EA4, 0x03000001, {0x03000002}, 1, "[ \"Korvane.esm\", \"DLCCoast.esm\" ]"},
        {0x06000001, 0x06000002, {0x1}, 1, "[ \"Korvane.esm\" ]"},
        {0x06000001, 0x06000002, {0x06000003}, 1, "[ \"Korvane.esm\", \"mod.esp\" ]"},
        {0x03004EA4, 0x000249E3, {}, 2, "[ \"Korvane.esm\", \"DLCCoast.esm\", \"DLCCoast.esm\" ]"},
        {0x00001A2B, 0x000249E3, {0x40000001}, 1, "[ \"Korvane.esm\" ]"},
    };
    // Extends the fixture's load order with mod.esp at index 6 and DLCworkshop03.esm at index 7.
    host.SetLoadOrder({"Korvane.esm", "DLCRobot.esm", "DLCworkshop02.esm", "DLCCoast.esm",
                       "DLCBrightvale.esm", "DLCworkshop01.esm", "mod.esp", "DLCworkshop03.esm"});
    for (const Case& c : cases) {
        // Init before each case resets the header, workshop and items from the case before.
        Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(1), ScriptValue::Int(0)});
        for (int i = 0; i < c.headerCalls; ++i) {
            Call("SaveHeader",
                 {ScriptValue::Int(0), ScriptValue::FormValue(host.AddForm(c.worldspace)),
                  ScriptValue::FormValue(nullptr)});
        }
        Call("SaveWorkshopData",
             {ScriptValue::Reference(host.AddReference(c.workshop, std::nullopt)),
              ScriptValue::FormValue(nullptr), ScriptValue::Float(0), ScriptValue::Float(0),
              ScriptValue::Float(0), ScriptValue::Float(0), ScriptValue::Float(0),
              ScriptValue::Float(0)});
        std::vector<Form*> forms;
        for (uint32_t id : c.items) forms.push_back(host.AddForm(id));
        const std::vector<float> zeros(forms.size(), 0.0f);
        Call("Save128Items",
             {ScriptValue::FormArray(forms), ScriptValue::ReferenceArray({}), Floats(zeros),
              Floats(zeros), Floats(zeros), Floats(zeros), Floats(zeros), Floats(zeros)});
        ASSERT_TRUE(Store());
        const std::string written = ReadFile(SlotBlueprint());
        EXPECT_NE(written.find(std::string("\"plugins_required\" : ") + c.expected),
                  std::string::npos)
            << written.substr(0, 600);
    }
}

// The first block checks that level 0 logs no progress line. The second checks each native's line
// at level 1.
TEST_F(ExportTest, ProgressLinesAtDebugLevelOneAndNoneAtZero) {
    {
        LogWatch log;
        StartExample(0);
        SaveExampleItems();
        ASSERT_TRUE(Store());
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("PapyrusQuillmere::"), std::string::npos) << line;
        }
    }
    LogWatch log;
    // The float 1.5 reappears as the header's plugin_version when the blueprint is stored.
    Call("Init", {ScriptValue::Reference(player), ScriptValue::Float(1.5f), ScriptValue::Int(1)});
    EXPECT_TRUE(
        log.Contains("PapyrusQuillmere::Init DebugLevel:1;PlayerName:Settler;pluginVersion:1"));
    // A rotation of 1e20 shows how a large float is printed: "1e+20".
    Call("SaveWorkshopData",
         {ScriptValue::Reference(host.AddReference(0x000249E3, std::nullopt)),
          ScriptValue::FormValue(host.AddForm(0x0001F4A2)), ScriptValue::Float(-80.5f),
          ScriptValue::Float(1024.5f), ScriptValue::Float(16.5f), ScriptValue::Float(0),
          ScriptValue::Float(1e20f), ScriptValue::Float(179.9f)});
    EXPECT_TRUE(
        log.Contains("PapyrusQuillmere::SaveWorkshopData workshopdata.workshop_id:0249E3;"
                     "workshopdata.workshop_id_dec:149987;workshopdata.workshop_baseid_dec:128162;"
                     "workshopdata.workshop_plugin:Korvane.esm;workshopdata.posX:-80.5;"
                     "workshopdata.posY:1024.5;workshopdata.posZ:16.5;workshopdata.rotX:0;"
                     "workshopdata.rotY:1e+20;workshopdata.rotZ:179.9"));
    SaveExampleItems();
    // The generator's FormID is the low 24 bits, "000ABC". FormID_dec is the full id 0x05000ABC,
    // that is 83888828.
    EXPECT_TRUE(log.Contains(
        "PapyrusQuillmere::Save128Items #1 item.plugin_name:DLCworkshop01.esm;"
        "item.FormID:000ABC;item.FormID_dec:83888828;item.name:unknown item;item.posX:-12.75;"
        "item.posY:0.1;item.posZ:3;item.rotX:0;item.rotY:0;item.rotZ:270"));
    EXPECT_TRUE(log.Contains(
        "PapyrusQuillmere::Save128ExtraProps #0 item_prop.isPowered:1;item_prop.isGenerator:0;"
        "item_prop.isCreated:1;item_prop.isActor:0;item_prop.isTurret:0;"
        "item_prop.isFarmAnimal:0;item_prop.isTamedCreature:0"));
    ASSERT_TRUE(Store());
    const std::vector<std::string> lines = log.Lines();
    // The writer logs the workshop, then each item (two lines), then the header.
    std::vector<std::string> writerLines;
    for (const std::string& line : lines) {
        // Keeps only the writer's lines, those starting with the 39-character prefix
        // "PapyrusQuillmere::StoreDataToBlueprint " (18 + 20 + 1).
        if (line.rfind("PapyrusQuillmere::StoreDataToBlueprint ", 0) == 0) {
            // The 14 characters after the prefix are enough to tell workshop, item, flag and
            // header lines apart.
            writerLines.push_back(line.substr(39, 14));
        }
    }
    EXPECT_EQ(writerLines,
              (std::vector<std::string>{"workshopdata.w", "#0 item.plugin", "#0 item_prop.i",
                                        "#1 item.plugin", "#1 item_prop.i", "header.export_"}));
    // The header line is the last one logged, and it lists the plugins gathered for the two items.
    EXPECT_NE(lines.back().find(";header.plugin_version:1.5;header.plugins_required:"
                                "[Korvane.esm;DLCworkshop01.esm];"),
              std::string::npos)
        << lines.back();
}

// 1000 items come in seven batches of 128 (896 in all) and a last batch of 104. Each item's id,
// position and flags all carry its running number.
TEST_F(ExportTest, AThousandItemsInEightBatchesStayParallel) {
    StartExample();
    int next = 0;
    for (int batch = 0; batch < 8; ++batch) {
        const int size = batch < 7 ? 128 : 1000 - 7 * 128;
        std::vector<Form*> forms;
        std::vector<float> posX;
        std::vector<int32_t> flags;
        for (int i = 0; i < size; ++i, ++next) {
            // Base-master ids from 0x10000 upward give each item a FormID unique in the document.
            forms.push_back(host.AddForm(0x00010000u + static_cast<uint32_t>(next)));
            posX.push_back(static_cast<float>(next));
            flags.push_back(next);
        }
        Call("Save128Items",
             {ScriptValue::FormArray(forms), ScriptValue::ReferenceArray({}), Floats(posX),
              Floats(posX), Floats(posX), Floats(posX), Floats(posX), Floats(posX)});
        Call("Save128ExtraProps", {Ints(flags), Ints(flags), Ints(flags), Ints(flags), Ints(flags),
                                   Ints(flags), Ints(flags)});
    }
    ASSERT_TRUE(Store());
    const std::string written = ReadFile(SlotBlueprint());
    std::size_t at = 0;
    for (int i = 0; i < 1000; ++i) {
        char id[8];
        // %06X turns item 0 into "010000", the six-digit form the writer uses.
        std::snprintf(id, sizeof id, "%06X", 0x10000 + i);
        const std::string item = std::string("\"FormID\" : \"") + id + "\"";
        // Searching on from the previous match makes the items' order part of the check.
        at = written.find(item, at);
        ASSERT_NE(at, std::string::npos) << i;
        const std::string idx = "\"idx\" : " + std::to_string(i) + ",";
        const std::string flag = "\"isPowered\" : " + std::to_string(i) + ",";
        const std::string pos = "\"posX\" : " + std::to_string(i) + ".0,";
        // Each item's members are searched only up to the first closing brace after its FormID. A
        // member from the wrong item therefore cannot satisfy the check.
        const std::size_t end = written.find('}', at);
        for (const std::string& member : {idx, flag, pos}) {
            EXPECT_NE(written.substr(at, end - at).find(member), std::string::npos) << member;
        }
    }
}

}  // namespace
}  // namespace quillmere_test
