// The staged store when a system call fails at its last steps, after the new
// blueprint is safe in the staging folder: the final move refused, or a
// listing of the slot folder that breaks off while the slot is cleared or
// checked. The store fails with the line that says what and the line that
// says why, and no blueprint is lost: the new one stays staged whenever the
// old one may be gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blueprint/blueprint_store.h"
#include "common/debug_log.h"
#include "scoped_system_calls.h"
#include "test_support.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScopedSystemCalls;
using testing_support::TempFolder;

constexpr char kOld[] = "{\"old\":1}\n";
constexpr char kNew[] = "{\"new\":1}\n";
constexpr char kNewName[] = "bp_new.json";

// Which listings of the slot folder break off: bit n-1 for the n-th.
struct SlotListingBreaks {
    std::string folder;  // the slot folder as the listing is asked for it
    unsigned breaking = 0;
    int listings = 0;
    void* broken = nullptr;  // the listing now breaking off
};
SlotListingBreaks breaks;

#if defined(_WIN32)
constexpr uint32_t kRefused = ERROR_ACCESS_DENIED;
constexpr uint32_t kReadError = ERROR_NETNAME_DELETED;
constexpr char kMoveCall[] = "MoveFileExA";
constexpr char kListCall[] = "FindNextFileA";

BOOL WINAPI RefusedMove(LPCSTR, LPCSTR, DWORD) {
    SetLastError(kRefused);
    return FALSE;
}
HANDLE WINAPI WatchedFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    const HANDLE search = platform::SystemCalls{}.FindFirstFileA(pattern, data);
    if (pattern == breaks.folder + "\\*.*" && search != INVALID_HANDLE_VALUE &&
        (breaks.breaking >> breaks.listings++ & 1u) != 0) {
        breaks.broken = search;
    }
    return search;
}
BOOL WINAPI BreakingFindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data) {
    if (search == breaks.broken) {
        SetLastError(kReadError);
        return FALSE;
    }
    return platform::SystemCalls{}.FindNextFileA(search, data);
}
// A handle closed may come back for another listing.
BOOL WINAPI WatchedFindClose(HANDLE search) {
    if (search == breaks.broken) breaks.broken = nullptr;
    return platform::SystemCalls{}.FindClose(search);
}

void RefuseMoves(ScopedSystemCalls& scope) {
    scope.calls().MoveFileExA = &RefusedMove;
}
void BreakSlotListings(ScopedSystemCalls& scope) {
    scope.calls().FindFirstFileA = &WatchedFindFirstFileA;
    scope.calls().FindNextFileA = &BreakingFindNextFileA;
    scope.calls().FindClose = &WatchedFindClose;
}
#else
constexpr uint32_t kRefused = EACCES;
constexpr uint32_t kReadError = EIO;
constexpr char kMoveCall[] = "rename";
constexpr char kListCall[] = "readdir";

int RefusedMove(const char*, const char*) {
    errno = static_cast<int>(kRefused);
    return -1;
}
DIR* WatchedOpendir(const char* path) {
    DIR* dir = platform::SystemCalls{}.Opendir(path);
    if (path == breaks.folder && dir != nullptr &&
        (breaks.breaking >> breaks.listings++ & 1u) != 0) {
        breaks.broken = dir;
    }
    return dir;
}
dirent* BreakingReaddir(DIR* dir) {
    if (dir == breaks.broken) {
        errno = static_cast<int>(kReadError);
        return nullptr;
    }
    return platform::SystemCalls{}.Readdir(dir);
}
// A stream closed may come back for another listing.
int WatchedClosedir(DIR* dir) {
    if (dir == breaks.broken) breaks.broken = nullptr;
    return platform::SystemCalls{}.Closedir(dir);
}

void RefuseMoves(ScopedSystemCalls& scope) {
    scope.calls().Rename = &RefusedMove;
}
void BreakSlotListings(ScopedSystemCalls& scope) {
    scope.calls().Opendir = &WatchedOpendir;
    scope.calls().Readdir = &BreakingReaddir;
    scope.calls().Closedir = &WatchedClosedir;
}
#endif

using FileList = std::vector<std::pair<std::string, std::string>>;

class StagedStoreTest : public testing::Test {
  protected:
    void SetUp() override { Prepare(); }
    // A slot folder holding the old blueprint, a fresh log, nothing broken.
    void Prepare() {
        breaks = SlotListingBreaks{};
        fs::remove_all(slot_);
        fs::create_directories(slot_);
        std::ofstream(slot_ / "bp_old.json", std::ios::binary) << kOld;
        IDebugLog::OpenAt(log_.string().c_str());
    }
    void TearDown() override {
        IDebugLog::Close();
        breaks = SlotListingBreaks{};
    }

    bool Store() {
        return StoreBlueprintFile(slot_.string(), kNewName, [] { return std::string(kNew); });
    }
    // The log's lines so far.
    std::vector<std::string> LogLines() {
        IDebugLog::Close();
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Every file below the slot folder, staging included, with its bytes.
    FileList SlotFiles() {
        FileList files;
        for (const auto& entry : fs::recursive_directory_iterator(slot_)) {
            if (entry.is_regular_file()) {
                files.emplace_back(fs::relative(entry.path(), slot_).generic_string(),
                                   ReadFile(entry.path()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    TempFolder folder_;
    const fs::path slot_ = folder_.path() / "game" / "3";
    const fs::path log_ = folder_.path() / "quillmere.log";
};

// Expects the log to end in `what` and a reason line for `call` and `code`.
void ExpectEndsWithWhatAndWhy(const std::vector<std::string>& lines, const std::string& what,
                              const char* call, uint32_t code) {
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind(what, 0), 0u) << lines[lines.size() - 2];
    const std::string& reason = lines.back();
    EXPECT_EQ(reason.rfind(std::string("reason: ") + call + ": ", 0), 0u) << reason;
    const std::string codeText = " (system error " + std::to_string(code) + ")";
    ASSERT_GE(reason.size(), codeText.size());
    EXPECT_EQ(reason.substr(reason.size() - codeText.size()), codeText) << reason;
}

TEST_F(StagedStoreTest, AFailedFinalMoveKeepsTheNewBlueprintStagedAndSaysWhy) {
    {
        ScopedSystemCalls scope;
        RefuseMoves(scope);
        EXPECT_FALSE(Store());
    }
    ExpectEndsWithWhatAndWhy(LogLines(), "failed to move file: ", kMoveCall, kRefused);
    // The slot was cleared before the move, by design; the new blueprint is
    // whole in the staging folder, where the move found it.
    EXPECT_EQ(SlotFiles(), (FileList{{std::string(".saving/") + kNewName, kNew}}));

    // Let through, the next store succeeds and leaves only its blueprint.
    EXPECT_TRUE(Store());
    EXPECT_EQ(SlotFiles(), (FileList{{kNewName, kNew}}));
}

TEST_F(StagedStoreTest, ASlotListingThatBreaksOffIsNeverTakenForTheWholeFolder) {
    const std::string staged = std::string(".saving/") + kNewName;
    struct Case {
        const char* name;
        unsigned breaking;  // bit n-1: the n-th listing of the slot breaks off
        FileList after;
    };
    const Case cases[] = {
        // The clearing deletes nothing it cannot see all of; nothing else
        // tells whether the old blueprint is there, so the new one stays.
        {"every listing", ~0u, {{staged, kNew}, {"bp_old.json", kOld}}},
        // The check sees the old blueprint whole: the slot stays as it was.
        {"only the clearing's", 1u, {{"bp_old.json", kOld}}},
        // The clearing took the old blueprint; the check cannot tell.
        {"only the check's", 2u, {{staged, kNew}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        breaks.folder = slot_.string();
        breaks.breaking = c.breaking;
        {
            ScopedSystemCalls scope;
            BreakSlotListings(scope);
            EXPECT_FALSE(Store());
        }
        ExpectEndsWithWhatAndWhy(LogLines(), "failed to clear the slot folder: " + slot_.string(),
                                 kListCall, kReadError);
        EXPECT_EQ(SlotFiles(), c.after);
    }
}

}  // namespace
}  // namespace quillmere
