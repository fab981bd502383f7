// The platform layer when a system call fails the way real systems do now
// and then: a write interrupted or cut short, a write refused, a listing that
// breaks off half-way. Each failure must say why (the call and the system's
// code), and nothing above may take half a listing for the whole folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blueprint/blueprint_catalogue.h"
#include "common/debug_log.h"
#include "common/directory_removal.h"
#include "common/platform_dirstream.h"
#include "common/platform_files.h"
#include "scoped_system_calls.h"
#include "test_support.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScopedSystemCalls;
using testing_support::TempFolder;

// What the replacement calls below do; each test sets what it needs.
struct Injected {
    int interruptions = 0;                  // writes that fail as interrupted first (POSIX)
    std::size_t longest = ~std::size_t{0};  // the most one write takes
    uint32_t writeError = 0;                // every write fails with this code
    int readsLeft = 0;                      // listing reads that still succeed
    uint32_t readError = 0;                 // the code a listing read then fails with
};
Injected injected;

#if defined(_WIN32)
constexpr uint32_t kIoError = ERROR_WRITE_FAULT;
constexpr uint32_t kDiskFull = ERROR_DISK_FULL;
constexpr uint32_t kReadError = ERROR_NETNAME_DELETED;
constexpr char kWriteCall[] = "WriteFile";

BOOL WINAPI InjectedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                              LPOVERLAPPED overlapped) {
    if (injected.writeError != 0) {
        SetLastError(injected.writeError);
        return FALSE;
    }
    const auto longest = static_cast<DWORD>(std::min<std::size_t>(injected.longest, size));
    return platform::SystemCalls{}.WriteFile(file, data, longest, written, overlapped);
}

// FindFirst* gives the first entry; every later one comes from FindNext*.
bool ReadFails() {
    if (injected.readsLeft-- > 0) return false;
    SetLastError(injected.readError);
    return true;
}
BOOL WINAPI InjectedFindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data) {
    return ReadFails() ? FALSE : platform::SystemCalls{}.FindNextFileA(search, data);
}
BOOL WINAPI InjectedFindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
    return ReadFails() ? FALSE : platform::SystemCalls{}.FindNextFileW(search, data);
}

void InjectWrites(ScopedSystemCalls& scope) {
    scope.calls().WriteFile = &InjectedWriteFile;
}
void InjectListingBreaks(ScopedSystemCalls& scope) {
    scope.calls().FindNextFileA = &InjectedFindNextFileA;
    scope.calls().FindNextFileW = &InjectedFindNextFileW;
}
#else
constexpr uint32_t kIoError = EIO;
constexpr uint32_t kDiskFull = ENOSPC;
constexpr uint32_t kReadError = EIO;
constexpr char kWriteCall[] = "write";

ssize_t InjectedWrite(int fd, const void* data, std::size_t size) {
    if (injected.interruptions > 0) {
        --injected.interruptions;
        errno = EINTR;
        return -1;
    }
    if (injected.writeError != 0) {
        errno = static_cast<int>(injected.writeError);
        return -1;
    }
    return platform::SystemCalls{}.Write(fd, data, std::min(injected.longest, size));
}

dirent* InjectedReaddir(DIR* dir) {
    if (injected.readsLeft-- > 0) return platform::SystemCalls{}.Readdir(dir);
    errno = static_cast<int>(injected.readError);
    return nullptr;
}

void InjectWrites(ScopedSystemCalls& scope) {
    scope.calls().Write = &InjectedWrite;
}
void InjectListingBreaks(ScopedSystemCalls& scope) {
    scope.calls().Readdir = &InjectedReaddir;
}
#endif

class PlatformFailuresTest : public testing::Test {
  protected:
    void SetUp() override { injected = Injected{}; }
    void TearDown() override { injected = Injected{}; }

    void Make(const std::string& relative, const std::string& text) {
        const fs::path path = folder_.path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    TempFolder folder_;
};

TEST_F(PlatformFailuresTest, WritesGoOnAfterInterruptionsAndShortCountsAndSayWhyTheyFail) {
    struct Case {
        const char* name;
        Injected fault;
        uint32_t expectedCode;  // 0: every byte written
    };
    const Case cases[] = {
#if !defined(_WIN32)
        {"interrupted three times", {.interruptions = 3}, 0},
        {"interrupted, then three bytes at a time", {.interruptions = 1, .longest = 3}, 0},
#endif
        {"one byte at a time", {.longest = 1}, 0},
        {"seven bytes at a time", {.longest = 7}, 0},
        {"refused", {.writeError = kIoError}, kIoError},
        {"nothing taken", {.longest = 0}, kDiskFull},
    };
    const std::string data = "{\n   \"header\" : {}\n}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_ / "out.json";
        platform::Status written;
        {
            platform::OutputFile file;
            ASSERT_TRUE(file.Create(path).ok());
            ScopedSystemCalls scope;
            InjectWrites(scope);
            injected = c.fault;
            written = file.WriteAll(data.data(), data.size());
            EXPECT_TRUE(file.Close().ok());
        }
        if (c.expectedCode == 0) {
            EXPECT_TRUE(written.ok()) << written.Reason();
            EXPECT_EQ(ReadFile(path), data);
        } else {
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.code(), c.expectedCode);
            EXPECT_STREQ(written.call(), kWriteCall);
            // The reason names the call and carries the system's own text.
            const std::string reason = written.Reason();
            EXPECT_EQ(reason.rfind(std::string(kWriteCall) + ": ", 0), 0u) << reason;
            EXPECT_GT(reason.size(), std::string(kWriteCall).size() + 2) << reason;
        }
    }
}

TEST_F(PlatformFailuresTest, AListingThatBreaksOffSaysSoInsteadOfPassingForTheWholeFolder) {
    for (const char* name : {"a.json", "b.json", "c.txt", "d.json"}) Make(name, "x");

    const platform::DirectoryListing whole = platform::ListDirectory(folder_.path().string());
    ASSERT_TRUE(whole.opened);
    EXPECT_TRUE(whole.status.ok()) << whole.status.Reason();
    EXPECT_EQ(whole.entries.size(), 6u);  // with "." and ".."

    ScopedSystemCalls scope;
    InjectListingBreaks(scope);
    injected.readsLeft = 2;
    injected.readError = kReadError;
    const platform::DirectoryListing broken = platform::ListDirectory(folder_.path().string());
    EXPECT_TRUE(broken.opened);
    ASSERT_FALSE(broken.status.ok());
    EXPECT_EQ(broken.status.code(), kReadError);
    EXPECT_LT(broken.entries.size(), whole.entries.size());
}

TEST_F(PlatformFailuresTest, ADirectoryStreamThatBreaksOffSaysSoAtItsEnd) {
    for (const char* name : {"a.json", "b.json", "c.txt"}) Make(name, "x");
    const auto read = [&](int readsLeft) {
        injected.readsLeft = readsLeft;
        injected.readError = kReadError;
        ScopedSystemCalls scope;
        InjectListingBreaks(scope);
        platform::DirectoryHandle stream(platform::OpenDirectory(folder_.path().string().c_str()));
        EXPECT_TRUE(stream);
        std::size_t count = 0;
        while (platform::ReadDirectory(stream.get()) != nullptr) ++count;
        return std::make_pair(count, platform::ListingStatus(stream.get()));
    };

    const auto [all, complete] = read(100);
    EXPECT_EQ(all, 5u);
    EXPECT_TRUE(complete.ok()) << complete.Reason();

    const auto [some, broken] = read(1);
    EXPECT_LT(some, all);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.code(), kReadError);
}

// A removal whose listing breaks off stops before it deletes anything of
// that folder: the entry it did not reach may be the one a caller keeps.
TEST_F(PlatformFailuresTest, ATreeRemovalWhoseListingBreaksOffDeletesNothingAndSaysWhy) {
    Make("slot/bp_old.json", "old");
    Make("slot/notes.txt", "notes");
    Make("slot/sub/inner.json", "inner");
    const std::string slot = folder_ / "slot";
    {
        ScopedSystemCalls scope;
        InjectListingBreaks(scope);
        // Three of the five entries ("." and ".." among them): at least one
        // that a removal deleting as it lists would take.
        injected.readsLeft = 3;
        injected.readError = kReadError;
        const platform::Status removed = RemoveDirectoryTree(slot, true);
        ASSERT_FALSE(removed.ok());
        EXPECT_EQ(removed.code(), kReadError);
    }
    EXPECT_EQ(ReadFile(folder_.path() / "slot/bp_old.json"), "old");
    EXPECT_EQ(ReadFile(folder_.path() / "slot/notes.txt"), "notes");
    EXPECT_EQ(ReadFile(folder_.path() / "slot/sub/inner.json"), "inner");

    // Unhindered, the same removal takes the whole tree.
    EXPECT_TRUE(RemoveDirectoryTree(slot, true).ok());
    EXPECT_FALSE(fs::exists(slot));
}

// The blueprint list reads each slot folder through a directory stream. A
// stream that breaks off before it reaches a blueprint must not make the
// slot look empty: it shows "none", as an unreadable folder does, and says
// which folder and why.
TEST_F(PlatformFailuresTest, ASlotWhoseListingBreaksOffShowsNoneNotEmpty) {
    Make("slot/bp_home.json", "{}");
    Make("empty/.keep", "");
    const std::string slot = folder_ / "slot";
    const std::string empty = folder_ / "empty";
    const std::string log = folder_ / "quillmere.log";
    std::string taken;
    const auto read = [&](const std::string& dir, int readsLeft) {
        taken.clear();
        injected.readsLeft = readsLeft;
        injected.readError = kReadError;
        ScopedSystemCalls scope;
        InjectListingBreaks(scope);
        const char* shown = ReadSlotFolder(dir, [&](const char* name) {
            if (!IsBlueprintEntry(name)) return false;
            taken = name;
            return true;
        });
        return std::string(shown == nullptr ? "taken" : shown);
    };

    IDebugLog::OpenAt(log.c_str());
    EXPECT_EQ(read(slot, 100), "taken");
    EXPECT_EQ(taken, "bp_home.json");
    EXPECT_EQ(read(empty, 100), "empty");
    EXPECT_EQ(read(folder_ / "missing", 100), "none");
    IDebugLog::Close();
    EXPECT_EQ(ReadFile(log), "");

    IDebugLog::OpenAt(log.c_str());
    EXPECT_EQ(read(slot, 0), "none");
    EXPECT_EQ(taken, "");
    IDebugLog::Close();
    const std::string lines = ReadFile(log);
    EXPECT_EQ(lines.rfind("could not read directory: " + slot + "\nreason: ", 0), 0u) << lines;
    EXPECT_NE(lines.find("(system error " + std::to_string(kReadError) + ")\n"), std::string::npos)
        << lines;
}

}  // namespace
}  // namespace quillmere
