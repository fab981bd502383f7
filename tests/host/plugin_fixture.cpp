#include "plugin_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillmere_test {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> TreeSnapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        entries[name] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
    }
    return entries;
}

std::string NarrowName(const fs::path& path) {
#if defined(_WIN32)
    const std::wstring wide = path.filename().wstring();
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), narrow.data(), size,
                        nullptr, nullptr);
    return narrow;
#else
    return path.filename().string();
#endif
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

LogWatch::LogWatch() {
    std::error_code error;
    const auto size = fs::file_size(korvane::DebugLogPath(), error);
    start_ = error ? 0 : static_cast<std::size_t>(size);
}

std::vector<std::string> LogWatch::Lines() const {
    const std::string text = ReadFile(korvane::DebugLogPath());
    std::vector<std::string> lines;
    std::istringstream in(start_ <= text.size() ? text.substr(start_) : text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool LogWatch::Contains(const std::string& line) const {
    for (const std::string& l : Lines()) {
        if (l == line) return true;
    }
    return false;
}

unsigned long CurrentProcessId() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

void PluginTest::SetUp() {
    // One folder per test: ctest runs tests in parallel processes.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    previousDir_ = fs::current_path();
    // The process id keeps apart runs of the same test from several build
    // trees that share one temporary folder (and one Wine prefix).
    const std::string stem = "quillmere-game-" + name + "-" + std::to_string(CurrentProcessId());
    // Wine hands out the same few process ids again, so an earlier run's
    // folder may be here still, holding what the system will not remove (a
    // link a test made): such a folder is left alone and the next name taken.
    std::error_code error;
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 100) << "no free sandbox folder beside " << stem;
        gameDir = fs::temp_directory_path() /
                  (attempt == 0 ? stem : stem + "." + std::to_string(attempt));
        fs::remove_all(gameDir, error);
        if (!error && fs::create_directories(gameDir, error)) break;
    }
    fs::current_path(gameDir);
#if !defined(_WIN32)
    // A documents folder (and so a debug log) of this test's own. Under Wine
    // the prefix's Documents is shared, so host tests run one at a time there.
    setenv("XDG_DOCUMENTS_DIR", (gameDir / "Documents").c_str(), 1);
#endif

    korvane::Counters baseline = host.GetCounters();
    std::string why;
    ASSERT_TRUE(game_->Start({}, &why)) << why;
    // After an Init the pending export holds the base master's name until the
    // next one: that reference is the library's to keep.
    const uint64_t before = host.GetCounters().liveStringRefs;
    Reset();
    const uint64_t after = host.GetCounters().liveStringRefs;
    baseline.liveStringRefs += after - before;
    baseline_ = baseline;
}

void PluginTest::Reset() {
    Call("Init", {ScriptValue::Reference(nullptr), ScriptValue::Float(1), ScriptValue::Int(0)});
}

void PluginTest::ExpectHostBackAtBaseline() {
    // The pending export legitimately keeps string references until the next
    // Init, so it is reset first. (The last parse holds no host objects.)
    Reset();
    game_.reset();
    const korvane::Counters now = korvane::Host().GetCounters();
    const korvane::Counters& base = *baseline_;
    EXPECT_EQ(now.liveHeapBlocks, base.liveHeapBlocks) << "host heap blocks leaked";
    EXPECT_EQ(now.liveStringRefs, base.liveStringRefs) << "string references leaked";
    EXPECT_EQ(now.liveIdentifiers, base.liveIdentifiers) << "identifiers leaked";
    EXPECT_EQ(now.liveArrays, base.liveArrays) << "arrays leaked";
    EXPECT_EQ(now.liveStructs, base.liveStructs) << "structs leaked";
    EXPECT_EQ(now.typeInfoRefs, base.typeInfoRefs) << "type information references leaked";
    EXPECT_EQ(now.persistedHandles, base.persistedHandles) << "persisted handles left";
}

void PluginTest::TearDown() {
    if (baseline_) ExpectHostBackAtBaseline();
    fs::current_path(previousDir_);
    std::error_code ignored;
    fs::remove_all(gameDir, ignored);
}

}  // namespace quillmere_test
