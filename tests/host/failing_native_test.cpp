// A native that fails by an exception, loaded beside the library through the
// simulated extender: the failure never reaches the script, the result is a
// plain None even where the result cell had been written, and the log names
// the native and the cause.
#include <filesystem>
#include <sstream>

#include "host/fixtures/failing_native_plugin.h"
#include "plugin_fixture.h"

namespace quillmere_test {
namespace {

using FailingNativeTest = PluginTest;

std::string FailingPluginPath() {
    return (fs::path(korvane::DefaultPluginPath()).parent_path() / FAILING_NATIVE_PLUGIN_FILE)
        .string();
}

fs::path FailingPluginLog() {
    const std::string relative = failing_native::kLogRelativePath;
    return fs::path(korvane::DebugLogPath()).parent_path() /
           relative.substr(relative.find_last_of('\\') + 1);
}

bool LogHasLine(const fs::path& log, const std::string& line) {
    std::istringstream in(ReadFile(log));
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l == line) return true;
    }
    return false;
}

TEST_F(FailingNativeTest, AFailureInsideANativeLeavesTheResultNoneAndIsLogged) {
    // The same host as the library's: the failing plug-in's natives join the
    // machine, and the host's books are checked for both at the end.
    const korvane::LoadReport report = host.LoadPlugin(FailingPluginPath());
    ASSERT_TRUE(report.loaded) << report.error;
    ASSERT_TRUE(report.loadReturned);
    ASSERT_TRUE(host.Register());

    using namespace failing_native;
    const std::string prefix =
        std::string("native ") + kClassName + "." + kNativeName + " failed: ";
    struct Case {
        How how;
        std::string logged;
    };
    const Case cases[] = {
        {kThrowsBeforeResult, prefix + kThrownBeforeResult},
        {kStdAfterWriting, prefix + kThrownAfterWriting},
        {kOtherAfterWriting, prefix + "unknown exception"},
    };
    for (const Case& c : cases) {
        const ScriptValue result = host.Call(kClassName, kNativeName, {ScriptValue::Int(c.how)});
        EXPECT_TRUE(host.LastCall().runResult) << c.how;
        EXPECT_EQ(result.type, korvane::ScriptType::None) << c.how << ": " << Describe(result);
        EXPECT_EQ(result.rawTypeWord, 0u) << c.how;
        EXPECT_TRUE(LogHasLine(FailingPluginLog(), c.logged)) << c.logged;
    }
}

}  // namespace
}  // namespace quillmere_test
