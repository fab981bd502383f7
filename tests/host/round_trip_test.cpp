// A settlement exported through the natives comes back through the readers
// exactly as the scripts passed it.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "plugin_fixture.h"

namespace quillmere_test {
namespace {

using korvane::ScriptType;

// Compares floats by bit pattern, so -0.0 and +0.0 count as different, and an infinity must come
// back as exactly the same value.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// One item as the test exports it and expects it back: the six positions are sent as six parallel
// float arrays and the seven flags as seven int arrays.
struct Item {
    uint32_t formId;
    std::string plugin;
    std::string name;  // empty: no display name
    float pos[6];
    int32_t flags[7];
};

class RoundTripTest : public PluginTest {};

// Exports 300 items in three calls of 100 each, then checks the header, plugin list, workshop data
// and every item bit for bit.
TEST_F(RoundTripTest, ThreeHundredItemsInThreeBatchesComeBackAsExported) {
    const std::vector<std::string> loadOrder = {"Korvane.esm", "DLCRobot.esm", "DLCworkshop01.esm",
                                                "Homestead \xC9"
                                                "dition.esp",
                                                "DLCCoast.esm"};
    // The top byte of a form id indexes this list, so each form id's plugin name comes from here.
    host.SetLoadOrder(loadOrder);
    // A fixed seed gives the same coordinates on every run, so a failure can be reproduced.
    std::mt19937 random(20171022);
    std::uniform_real_distribution<float> coordinate(-60000.0f, 60000.0f);

    std::vector<Item> items;
    for (uint32_t i = 0; i < 300; ++i) {
        Item item;
        // Multiples of 7 go to index 2 and other multiples of 11 to index 3; all others go to
        // index 0. For i = 22: 22 * 37 = 0x32E, so formId = 0x03000000 | 0x132E = 0x0300132E. The
        // largest local part, for i = 299, is 0x3B37, which stays inside the low 24 bits.
        const uint32_t index = i % 7 == 0 ? 2 : (i % 11 == 0 ? 3 : 0);
        item.formId = (index << 24) | (0x1000 + i * 37);
        item.plugin = loadOrder[index];
        // Every 13th item, starting at 0, has no name and must read back as "unknown item". The
        // others contain a quote, a tab, a backslash and a byte above 0x7F, so the writer has to
        // escape each of them.
        item.name = i % 13 == 0 ? std::string() : "Item \"" + std::to_string(i) + "\"\t\xE9\\";
        for (float& p : item.pos) p = coordinate(random);
        // 0.1f has no exact binary value, so the bitwise check below requires its written text to
        // give back the same bits.
        item.pos[3] = 0.1f;
        // (i + k) % 3 gives 0 to 2, and the last flag is lowered by one, so it covers -1. For
        // example, i = 0 and k = 6 gives 6 % 3 - 1 = -1.
        for (int k = 0; k < 7; ++k) item.flags[k] = static_cast<int32_t>((i + k) % 3) - (k == 6);
        items.push_back(item);
    }

    // The player's name and the float come back as header elements 2 and 3.
    Call("Init", {ScriptValue::Reference(host.AddReference(0x14, "Mira \xC9")),
                  ScriptValue::Float(1.25f), ScriptValue::Int(0)});
    // The count becomes header element 1. Form 0x04004EA4 is the worldspace: its local id is
    // 0x004EA4, and load index 4 gives its plugin. The location's name becomes element 4, and its
    // lower-case form shows up in the listed file name.
    Call("SaveHeader", {ScriptValue::Int(300), ScriptValue::FormValue(host.AddForm(0x04004EA4)),
                        ScriptValue::FormValue(host.AddLocation(0x1F000, "Croup Manor"))});
    // The workshop reference has no name. Its top byte, 3, picks the .esp that is expected as
    // workshop element 3. -0.0f and 1e-30f check that the sign and a very small exponent survive
    // the text form.
    Call("SaveWorkshopData",
         {ScriptValue::Reference(host.AddReference(0x030249E3, std::nullopt)),
          ScriptValue::FormValue(host.AddForm(0x0001F4A2)), ScriptValue::Float(-80.5f),
          ScriptValue::Float(1024.5f), ScriptValue::Float(16.5f), ScriptValue::Float(-0.0f),
          ScriptValue::Float(1e-30f), ScriptValue::Float(179.9f)});
    // Items go in batches of 100 even though the natives are named for 128. The three batches must
    // join into one list of 300 in export order.
    for (std::size_t start = 0; start < items.size(); start += 100) {
        std::vector<korvane::Form*> forms;
        std::vector<korvane::ObjectReference*> refs;
        std::vector<std::vector<float>> pos(6);
        std::vector<std::vector<int32_t>> flags(7);
        for (std::size_t i = start; i < start + 100; ++i) {
            forms.push_back(host.AddForm(items[i].formId));
            // Each item's reference gets its own id. A missing name is sent as nullopt rather than
            // as an empty string.
            refs.push_back(host.AddReference(
                0xFF000000u + static_cast<uint32_t>(i),
                items[i].name.empty() ? std::nullopt : std::optional<std::string>(items[i].name)));
            for (int k = 0; k < 6; ++k) pos[k].push_back(items[i].pos[k]);
            for (int k = 0; k < 7; ++k) flags[k].push_back(items[i].flags[k]);
        }
        // The argument order is forms, then references, then one array per position column, so
        // pos[k][j] is item start + j's k-th coordinate.
        std::vector<ScriptValue> args = {ScriptValue::FormArray(forms),
                                         ScriptValue::ReferenceArray(refs)};
        for (auto& p : pos) args.push_back(ScriptValue::FloatArray(p));
        Call("Save128Items", args);
        std::vector<ScriptValue> flagArgs;
        for (auto& f : flags) flagArgs.push_back(ScriptValue::IntArray(f));
        Call("Save128ExtraProps", flagArgs);
    }
    // StoreDataToBlueprint returns 1 when it has written the blueprint into this slot.
    const std::string slot = korvane::SlotFolder(7);
    ASSERT_EQ(Call("StoreDataToBlueprint", {ScriptValue::String(slot)}).i, 1);

    // The list has one entry per slot, with slot n at index n - 1: slot 7 is entry 6 here, slot 5
    // is entry 4 and slot 2 is entry 1 in the tests below.
    const ScriptValue list = Call("LoadBlueprintList", {ScriptValue::String("")});
    ASSERT_EQ(list.elements.size(), 10u);
    const std::string path = slot + "/" + list.elements[6].s;
    const ScriptValue file = ScriptValue::String(path);

    const ScriptValue header = Call("GetBlueprintHeader", {file});
    ASSERT_EQ(header.elements.size(), 9u) << Describe(header);
    // Only the length is checked, because the export time differs on every run.
    EXPECT_EQ(header.elements[0].s.size(), 19u);  // export_date
    EXPECT_EQ(header.elements[1].i, 300);
    EXPECT_EQ(header.elements[2].s, "Mira \xC9");
    EXPECT_EQ(Bits(header.elements[3].f), Bits(1.25f));
    EXPECT_EQ(header.elements[4].s, "Croup Manor");
    EXPECT_EQ(header.elements[5].s, "004EA4");
    EXPECT_EQ(header.elements[6].i, 0x4EA4);
    EXPECT_EQ(header.elements[7].s, "Simulation");
    EXPECT_EQ(header.elements[8].s, "DLCCoast.esm");
    EXPECT_NE(list.elements[6].s.find("manor"), std::string::npos);

    // Each plugin appears once. Korvane.esm, which most items use, comes first, and the .esp that
    // both the workshop and some items use is listed only once.
    const ScriptValue plugins = Call("GetPluginsRequired", {file});
    std::vector<std::string> pluginTexts;
    for (const ScriptValue& p : plugins.elements) pluginTexts.push_back(p.s);
    // The worldspace's add-on, then the workshop's plugin, then the items'.
    EXPECT_EQ(pluginTexts, (std::vector<std::string>{"Korvane.esm", "DLCCoast.esm",
                                                     "Homestead \xC9"
                                                     "dition.esp",
                                                     "DLCworkshop01.esm"}));

    const ScriptValue workshop = Call("GetWorkshopData", {file});
    ASSERT_EQ(workshop.elements.size(), 10u);
    EXPECT_EQ(workshop.elements[0].s, "0249E3");
    EXPECT_EQ(workshop.elements[1].i, 0x249E3);
    EXPECT_EQ(workshop.elements[2].i, 0x1F4A2);
    EXPECT_EQ(workshop.elements[3].s,
              "Homestead \xC9"
              "dition.esp");
    // The comparison is bitwise, so the -0.0f must keep its sign.
    const float workshopFloats[6] = {-80.5f, 1024.5f, 16.5f, -0.0f, 1e-30f, 179.9f};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Bits(workshop.elements[4 + k].f), Bits(workshopFloats[k])) << k;
    }

    // Positions and flags are read through separate natives, and both must list all 300 items in
    // the order they were exported.
    const ScriptValue read = Call("GetItemsFromBlueprint", {file});
    const ScriptValue props = Call("GetExtraPropsFromBlueprint", {file});
    ASSERT_EQ(read.elements.size(), 300u);
    ASSERT_EQ(props.elements.size(), 300u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::vector<ScriptValue>& got = read.elements[i].elements;
        ASSERT_EQ(got.size(), 10u);
        char formIdText[8];
        // Eight bytes hold six hex digits and the terminator. Item 22 gives "00132E".
        std::snprintf(formIdText, sizeof formIdText, "%06X", items[i].formId & 0xFFFFFF);
        EXPECT_EQ(got[0].s, items[i].plugin) << i;
        EXPECT_EQ(got[1].s, formIdText) << i;
        // Element 2 holds the whole form id, load index included (0x0300132E for item 22), while
        // element 1 holds only the local part.
        EXPECT_EQ(static_cast<uint32_t>(got[2].i), items[i].formId) << i;
        EXPECT_EQ(got[3].s, items[i].name.empty() ? "unknown item" : items[i].name) << i;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(Bits(got[4 + k].f), Bits(items[i].pos[k])) << i;
        const std::vector<ScriptValue>& flags = props.elements[i].elements;
        ASSERT_EQ(flags.size(), 7u);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(flags[k].i, items[i].flags[k]) << i << " " << k;
    }
}

// Checks that the plugin name and local id are taken from each form's top byte, including late
// load indexes above 0x7F.
TEST_F(RoundTripTest, WorldspaceAndWorkshopOfAddOnsAndModsComeBackByPluginAndLocalId) {
    struct Case {
        uint32_t worldspace, workshop, workshopBase;
        const char *worldspaceId, *worldspacePlugin, *workshopId, *workshopPlugin;
    };
    // Load order: 2 DLCworkshop01.esm, 4 DLCCoast.esm, 5 a mod, 0x81 a late mod.
    std::vector<std::string> loadOrder(0x82);
    // 0x82 entries make index 0x81 valid; the unnamed indexes stay empty strings.
    loadOrder[0] = "Korvane.esm";
    loadOrder[2] = "DLCworkshop01.esm";
    loadOrder[4] = "DLCCoast.esm";
    loadOrder[5] = "Homestead.esp";
    loadOrder[0x81] = "Late Mod.esp";
    host.SetLoadOrder(loadOrder);
    // The workshop plugin follows the reference's top byte, not the base form's. In the second
    // case, reference 0x02100001 gives DLCworkshop01.esm although base 0x05FFFFFF belongs to
    // Homestead.esp.
    const Case cases[] = {
        {0x04ABCDEF, 0x05F249E3, 0x02F1F4A2, "ABCDEF", "DLCCoast.esm", "F249E3", "Homestead.esp"},
        {0x05100000, 0x02100001, 0x05FFFFFF, "100000", "Homestead.esp", "100001",
         "DLCworkshop01.esm"},
        {0x81100ABC, 0x81FFFFFE, 0x81800000, "100ABC", "Late Mod.esp", "FFFFFE", "Late Mod.esp"},
    };
    const std::string slot = korvane::SlotFolder(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldspaceId);
        // Init with no player clears the previous case's data, and each case overwrites the same
        // slot.
        Call("Init", {ScriptValue::Reference(nullptr), ScriptValue::Float(1), ScriptValue::Int(0)});
        // The location is null, so the header still has to be written without one.
        Call("SaveHeader", {ScriptValue::Int(0), ScriptValue::FormValue(host.AddForm(c.worldspace)),
                            ScriptValue::FormValue(nullptr)});
        Call("SaveWorkshopData",
             {ScriptValue::Reference(host.AddReference(c.workshop, std::nullopt)),
              ScriptValue::FormValue(host.AddForm(c.workshopBase)), ScriptValue::Float(0),
              ScriptValue::Float(0), ScriptValue::Float(0), ScriptValue::Float(0),
              ScriptValue::Float(0), ScriptValue::Float(0)});
        ASSERT_EQ(Call("StoreDataToBlueprint", {ScriptValue::String(slot)}).i, 1);
        const ScriptValue list = Call("LoadBlueprintList", {ScriptValue::String("")});
        ASSERT_EQ(list.elements.size(), 10u);
        // Entry 4 is slot 5.
        const ScriptValue file = ScriptValue::String(slot + "/" + list.elements[4].s);

        const ScriptValue header = Call("GetBlueprintHeader", {file});
        ASSERT_EQ(header.elements.size(), 9u) << Describe(header);
        EXPECT_EQ(header.elements[5].s, c.worldspaceId);
        // Only the low 24 bits are expected, for example 0x81100ABC gives 0x100ABC, which stays
        // positive as an int32.
        EXPECT_EQ(header.elements[6].i, static_cast<int32_t>(c.worldspace & 0xFFFFFF));
        EXPECT_EQ(header.elements[8].s, c.worldspacePlugin);
        const ScriptValue workshop = Call("GetWorkshopData", {file});
        ASSERT_EQ(workshop.elements.size(), 10u) << Describe(workshop);
        EXPECT_EQ(workshop.elements[0].s, c.workshopId);
        EXPECT_EQ(workshop.elements[1].i, static_cast<int32_t>(c.workshop & 0xFFFFFF));
        EXPECT_EQ(workshop.elements[2].i, static_cast<int32_t>(c.workshopBase & 0xFFFFFF));
        EXPECT_EQ(workshop.elements[3].s, c.workshopPlugin);
    }
}

TEST_F(RoundTripTest, InfiniteFloatsComeBackAndNotANumberReadsAsZero) {
    // The layout writes infinities as 1e+9999 and NaN as null; the blueprint
    // must still read back, names that merely look like the number included.
    Call("Init", {ScriptValue::Reference(host.AddReference(0x14, "1e+9999")),
                  ScriptValue::Float(1.0f), ScriptValue::Int(0)});
    // Null reference and form are passed, so the workshop floats are written without any workshop.
    const float inf = std::numeric_limits<float>::infinity();
    Call("SaveWorkshopData",
         {ScriptValue::Reference(nullptr), ScriptValue::FormValue(nullptr), ScriptValue::Float(inf),
          ScriptValue::Float(-inf), ScriptValue::Float(NAN), ScriptValue::Float(1e38f),
          ScriptValue::Float(-0.0f), ScriptValue::Float(0.5f)});
    const std::string slot = korvane::SlotFolder(2);
    ASSERT_EQ(Call("StoreDataToBlueprint", {ScriptValue::String(slot)}).i, 1);
    const ScriptValue list = Call("LoadBlueprintList", {ScriptValue::String("")});
    ASSERT_EQ(list.elements.size(), 10u);
    const ScriptValue file = ScriptValue::String(slot + "/" + list.elements[1].s);

    const ScriptValue workshop = Call("GetWorkshopData", {file});
    ASSERT_EQ(workshop.elements.size(), 10u) << Describe(workshop);
    // NaN is expected back as positive zero, with bits 0.
    const float expected[6] = {inf, -inf, 0.0f, 1e38f, -0.0f, 0.5f};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Bits(workshop.elements[4 + k].f), Bits(expected[k])) << k;
    }
    // The player's name is exactly the text used for infinity, and it must still come back as a
    // string.
    EXPECT_EQ(Call("GetBlueprintHeader", {file}).elements.at(2).s, "1e+9999");
}

}  // namespace
}  // namespace quillmere_test
