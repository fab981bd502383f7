// The extender's view of the plug-in: query, load, registration.
#include "plugin_fixture.h"

namespace quillmere_test {
namespace {

// Each test has a Host of its own and loads the plug-in itself, so start-up is seen from the
// beginning rather than through the common fixture.
class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if !defined(_WIN32)
        // Off Windows the documents folder is a temporary folder named after the test and the
        // process id, removed first so nothing from an earlier run remains.
        documents_ = fs::temp_directory_path() / "quillmere-entry-documents";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        documents_ += std::string("-") + info->name() + "-" + std::to_string(getpid());
        fs::remove_all(documents_);
        setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
#endif
    }
    // On Windows documents_ stays empty, so nothing is removed.
    void TearDown() override {
        std::error_code ignored;
        if (!documents_.empty()) fs::remove_all(documents_, ignored);
    }

    // The log is a text file: CRLF on Windows.
    std::string Log() const {
        std::string text = ReadFile(korvane::DebugLogPath());
        std::erase(text, '\r');
        return text;
    }

    korvane::Host host;
    fs::path documents_;
};

TEST_F(EntryTest, StartUpLogsThreeLinesDescribesItselfAndRegisters) {
    const korvane::LoadReport report = host.LoadPlugin(korvane::DefaultPluginPath());
    ASSERT_TRUE(report.loaded) << report.error;
    EXPECT_TRUE(report.queryReturned);
    EXPECT_TRUE(report.loadReturned);
    EXPECT_EQ(report.descriptionVersion, 1u);
    EXPECT_EQ(report.descriptionName, "Quillmere");
    EXPECT_EQ(report.descriptionVersionNumber, 1u);
    EXPECT_TRUE(report.pluginHandleAsked);
    // Exactly one interface is asked for, with id 3.
    EXPECT_EQ(report.interfacesQueried, std::vector<uint32_t>{3});
    EXPECT_TRUE(report.callbackAccepted);
    EXPECT_EQ(Log(),
              "Quillmere plugin found.\nQuillmere plugin started to load.\nRegister Succeeded\n");

    // The name the extender keeps pointing at lives as long as the library.
    korvane::Host later;
    const korvane::LoadReport again = later.LoadPlugin(korvane::DefaultPluginPath());
    // A second host loading the same library gets the same name pointer, and the first report's
    // pointer still reads the name.
    EXPECT_EQ(again.descriptionNamePointer, report.descriptionNamePointer);
    EXPECT_STREQ(report.descriptionNamePointer, "Quillmere");
}

TEST_F(EntryTest, RuntimeVersionWarningBoundary) {
    struct Case {
        uint32_t version;
        bool warns;
    };
    // 0x0109003F, one below 0x01090040, is the highest version that warns; 0 warns too, while
    // 0x01090040 and everything above it, up to 0xFFFFFFFF, does not.
    for (const Case& c : {Case{0x01090040, false}, Case{0x0109003F, true}, Case{0x00000000, true},
                          Case{0x010A0000, false}, Case{0xFFFFFFFF, false}}) {
        // Every case reloads into the same host; each load opens the log afresh, so its text
        // reflects only this version.
        const korvane::LoadReport report =
            host.LoadPlugin(korvane::DefaultPluginPath(), {.runtimeVersion = c.version});
        ASSERT_TRUE(report.loaded) << report.error;
        EXPECT_TRUE(report.callbackAccepted);
        // With %08X the version prints as eight upper-case hex digits, e.g. 0109003F; 128 bytes
        // hold the whole line.
        char warning[128];
        std::snprintf(warning, sizeof warning,
                      "WARNING: Unsupported runtime version %08X. Only v1.9.4 and higher is "
                      "supported.\n",
                      c.version);
        const std::string log = Log();
        EXPECT_EQ(log.find(warning) != std::string::npos, c.warns) << std::hex << c.version;
        // Registration goes ahead whether it warns or not.
        EXPECT_NE(log.find("Register Succeeded"), std::string::npos);
    }
}

// When the extender refuses the registration callback, loading still returns but "Register
// Succeeded" is never written.
TEST_F(EntryTest, RefusedCallbackLogsNothingAfterTheLoadLine) {
    const korvane::LoadReport report =
        host.LoadPlugin(korvane::DefaultPluginPath(), {.refuseRegistrationCallback = true});
    ASSERT_TRUE(report.loaded) << report.error;
    EXPECT_TRUE(report.callbackOffered);
    EXPECT_FALSE(report.callbackAccepted);
    EXPECT_TRUE(report.loadReturned);
    EXPECT_EQ(Log(), "Quillmere plugin found.\nQuillmere plugin started to load.\n");
}

TEST_F(EntryTest, AStoreBeforeAnyInitWritesTheVersionOfALoadedLibrary) {
    ASSERT_TRUE(host.LoadPlugin(korvane::DefaultPluginPath()).loaded);
    host.DeclareQuillmereStructs();
    ASSERT_TRUE(host.Register());
    // The folder is keyed by process id and cleared before and after, so the store writes into an
    // empty place.
    const fs::path slot = fs::temp_directory_path() /
                          ("quillmere-entry-version-" + std::to_string(CurrentProcessId())) / "3";
    std::error_code ignored;
    fs::remove_all(slot.parent_path(), ignored);
    const ScriptValue stored =
        host.Call("Quillmere", "StoreDataToBlueprint", {ScriptValue::String(slot.string())});
    std::string written;
    // If the store made the slot, written ends up holding the last file in it; with none it stays
    // empty and the find below fails, showing it.
    if (fs::exists(slot)) {
        for (const auto& entry : fs::directory_iterator(slot)) written = ReadFile(entry.path());
    }
    fs::remove_all(slot.parent_path(), ignored);
    EXPECT_EQ(stored, ScriptValue::Bool(true));
    // With no Init called, the blueprint still carries plug-in version 1.0.
    EXPECT_NE(written.find("\"plugin_version\" : 1.0,"), std::string::npos) << written;
}

TEST_F(EntryTest, MissingScriptInterfaceIsReportedNotCalled) {
    // No record at all, or a record without a registration function.
    for (const korvane::LoadOptions& options :
         {korvane::LoadOptions{.nullScriptInterface = true},
          korvane::LoadOptions{.nullRegistrationFunction = true}}) {
        // Either way loading does not return, yet the first two lines are logged and the missing
        // interface is named.
        const korvane::LoadReport report = host.LoadPlugin(korvane::DefaultPluginPath(), options);
        ASSERT_TRUE(report.loaded) << report.error;
        EXPECT_FALSE(report.callbackOffered);
        EXPECT_FALSE(report.loadReturned);
        const std::string log = Log();  // each query opens the log afresh
        EXPECT_EQ(log.rfind("Quillmere plugin found.\nQuillmere plugin started to load.\n", 0), 0u);
        EXPECT_NE(log.find("no script interface"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace quillmere_test
