// GetLocationName and GetDLCIndexArray through the simulated host.
#include <optional>
#include <string>
#include <vector>

#include "import_test_support.h"

namespace quillmere_test {
namespace {

using LocationNativesTest = ImportTest;

// How a case passes its argument: a location the host makes, a null form, or a form of another
// type (here a worldspace).
enum class Passed { Location, None, OtherForm };

// One GetLocationName case; expected is both the returned string and the text after
// "location_name:" in the single log line the native writes at debug level 1.
struct LocationCase {
    const char* what;
    Passed passed;
    // nullopt makes a location with no name string at all, which yields the fallback, while an
    // empty string comes back as it is.
    std::optional<std::string> name;  // the location's own name string
    std::string expected;
};

TEST_F(LocationNativesTest, LocationNameOrTheFallback) {
    const std::vector<LocationCase> cases = {
        {"named", Passed::Location, "Sanctuary Hills", "Sanctuary Hills"},
        {"empty name string", Passed::Location, "", ""},
        {"no name string", Passed::Location, std::nullopt, "Unknown Location"},
        {"None", Passed::None, std::nullopt, "Unknown Location"},
        // A worldspace holds something else where a location keeps its name.
        {"a form that is no location", Passed::OtherForm, std::nullopt, "Unknown Location"},
    };
    // Level 1 makes the native log its result; at level 0 it writes nothing, as the next test
    // shows.
    SetDebugLevel(1);
    uint32_t formId = 0x1000;
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own form id (0x1001, 0x1002, ...), so no two cases share one.
        ++formId;
        korvane::Form* location = nullptr;
        if (c.passed == Passed::Location) location = host.AddLocation(formId, c.name);
        if (c.passed == Passed::OtherForm) {
            location = host.AddForm(formId, korvane::FormType::Worldspace);
        }
        // Made after the forms are added, so only lines written by this call are seen.
        const LogWatch log;
        const ScriptValue result = Call("GetLocationName", {ScriptValue::FormValue(location)});
        EXPECT_EQ(result.type, ScriptType::String);
        EXPECT_EQ(result.s, c.expected);
        // Exactly one prefixed line per call, even for None and other forms, so the fallback is
        // logged too.
        EXPECT_EQ(LinesStartingWith(log, "PapyrusQuillmere::"),
                  std::vector<std::string>{"PapyrusQuillmere::GetLocationName location_name:" +
                                           c.expected});
    }
}

// Both a named location and None are tried, so neither the normal path nor the fallback logs at
// level 0.
TEST_F(LocationNativesTest, LocationNameWritesNothingAtLevelZero) {
    SetDebugLevel(0);
    korvane::Form* named = host.AddLocation(0x2001, std::string("Red Rocket"));
    const LogWatch log;
    Call("GetLocationName", {ScriptValue::FormValue(named)});
    Call("GetLocationName", {ScriptValue::FormValue(nullptr)});
    EXPECT_TRUE(LinesStartingWith(log, "PapyrusQuillmere::").empty());
}

struct LoadOrderCase {
    const char* what;
    // The position in the vector is the load-order index, so DLCRobot.esm at position 1 yields 1.
    std::vector<std::string> plugins;  // by load-order index; "" leaves the slot empty
    std::vector<int32_t> expected;
};

// Indices come in load order, whatever the order of the add-on list; names
// are compared exactly.
TEST_F(LocationNativesTest, AddOnIndicesFollowTheLoadOrder) {
    // In "a mod between them" Mod.esp takes index 2, so the add-ons come out as 1, 3, 4; in "other
    // case" neither dlccoast.esm nor DLCCoast.esp counts, leaving only 3.
    const std::vector<LoadOrderCase> cases = {
        {"add-ons after the master",
         {"Korvane.esm", "DLCRobot.esm", "DLCworkshop01.esm", "DLCCoast.esm"},
         {1, 2, 3}},
        {"a mod between them",
         {"Korvane.esm", "DLCRobot.esm", "Mod.esp", "DLCworkshop01.esm", "DLCCoast.esm"},
         {1, 3, 4}},
        {"all six, reversed, one slot empty",
         {"Korvane.esm", "DLCworkshop03.esm", "", "DLCworkshop02.esm", "DLCworkshop01.esm",
          "DLCBrightvale.esm", "DLCCoast.esm", "DLCRobot.esm"},
         {1, 3, 4, 5, 6, 7}},
        {"other case is another file",
         {"Korvane.esm", "dlccoast.esm", "DLCCoast.esp", "DLCCoast.esm"},
         {3}},
        {"no add-on", {"Korvane.esm", "Mod.esp"}, {}},
    };
    for (const LoadOrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetLoadOrder(c.plugins);
        const ScriptValue result = Call("GetDLCIndexArray");
        EXPECT_EQ(result.type, ScriptType::IntArray);
        std::vector<int32_t> indices;
        for (const ScriptValue& element : result.elements) indices.push_back(element.i);
        EXPECT_EQ(indices, c.expected);
        // An array without elements reaches the script as None.
        EXPECT_EQ(result.isNone, c.expected.empty());
    }
}

}  // namespace
}  // namespace quillmere_test
