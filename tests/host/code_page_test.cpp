// Player names beyond Latin-1 through a whole export and import: whatever
// the ANSI code page, the slot list shows the file the writer made with
// exactly the bytes the readers then open, and a name the code page cannot
// hold never shows as another file's name.
//
// Windows only shows a code page's edges, so the Windows build runs these
// tests three times (tests/cmake/code_pages.cmake): in the default locale
// (code page 1252), and with Wine started in a Russian (1251) and a Japanese
// (932, two bytes a letter) locale. QUILLMERE_EXPECTED_ACP names the code
// page a run is meant for, so a missing locale fails instead of quietly
// testing 1252 again.
#include <cstdlib>
#include <tuple>

#include "settlement_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#undef AddForm
#endif

namespace quillmere_test {
namespace {

const std::string kSlot = korvane::SlotFolder(3);
const std::vector<std::string> kReaders = {"GetBlueprintHeader", "GetPluginsRequired",
                                           "GetWorkshopData", "GetItemsFromBlueprint",
                                           "GetExtraPropsFromBlueprint"};

struct Name {
    const char* what;
    std::string player;
    // Under Wine a name whose UTF-8 form passes the Unix limit of 255 bytes
    // is shortened; the store must then fail, never report a file its list
    // cannot show.
    bool mayBeTooLong = false;
};

std::string Bytes(int from, int to) {
    std::string bytes;
    for (int b = from; b <= to; ++b) bytes += static_cast<char>(b);
    return bytes;
}

const std::vector<Name> kNames = {
    {"Cyrillic as UTF-8", "\xD0\x94\xD0\xB0\xD1\x88\xD0\xB0 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
    {"code page 1252 letters 0x80-0x9F", "\x8C\x8A\x8E \x93q\x94 \x96 \x80\x85\x99\x9C\x9F"},
    {"bytes 1252 leaves undefined", "\x81\x8D\x8F\x90\x9D"},
    {"Latin-1", "\xC9lise M\xFCller"},
    {"Shift-JIS letters", "\x82\xA0\x82\xA2 \x93\xFA\x96\x7B"},
    {"lead bytes before bytes that cannot trail them", "a\x82\x7F\x93"},
    {"the high bytes 0x80-0xBF", Bytes(0x80, 0xBF)},
    {"the high bytes 0xC0-0xFF", Bytes(0xC0, 0xFF)},
    {"every high byte", Bytes(0x80, 0xFF), true},
};

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

class CodePageTest : public SettlementTest {
  protected:
    // The names in the slot folder, as the narrow calls see them.
    std::vector<std::string> SlotNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(kSlot)) {
            names.push_back(NarrowName(entry.path()));
        }
        return names;
    }
};

#if defined(_WIN32)
TEST_F(CodePageTest, RunsUnderTheIntendedCodePage) {
    const char* expected = std::getenv("QUILLMERE_EXPECTED_ACP");
    if (expected == nullptr) GTEST_SKIP() << "the default locale";
    EXPECT_EQ(std::to_string(GetACP()), expected)
        << "Wine did not start in the locale of this run; scripts/setup.sh generates it";
}
#endif

TEST_F(CodePageTest, EveryExportedNameIsListedAndReadBack) {
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        PrepareExport(host.AddReference(0x16, n.player));
        const LogWatch log;
        const bool stored = Store(kSlot);
        if (!stored && n.mayBeTooLong) {
            const std::vector<std::string> lines = log.Lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().rfind(std::string("failed to create file: ") + kSlot, 0), 0u);
            continue;
        }
        ASSERT_TRUE(stored);

        const std::vector<std::string> onDisk = SlotNames();
        ASSERT_EQ(onDisk.size(), 1u);
        const ScriptValue list = Call("LoadBlueprintList", {ScriptValue::String("")});
        ASSERT_EQ(list.elements.size(), 10u);
        const std::string listed = list.elements[2].s;
        EXPECT_EQ(listed, onDisk[0]);

        // Bytes the code page keeps stay as they are; the rest became "_".
        const std::string expectedStart = "bp_" + AsciiLower(n.player) + "_sanctuary_";
        ASSERT_EQ(listed.size(), expectedStart.size() + 17) << listed;
        for (std::size_t i = 0; i < expectedStart.size(); ++i) {
            if (listed[i] != expectedStart[i]) {
                EXPECT_EQ(listed[i], '_') << "byte " << i;
            }
        }
#if !defined(_WIN32)
        EXPECT_EQ(listed.substr(0, expectedStart.size()), expectedStart);
#else
        if (GetACP() == 1252 &&
            n.player.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string::npos) {
            EXPECT_EQ(listed.substr(0, expectedStart.size()), expectedStart);
        }
#endif

        // Every reader opens the listed file, and the document holds the
        // player's own bytes.
        const std::string path = std::string(kSlot) + "/" + listed;
        for (const std::string& reader : kReaders) {
            EXPECT_FALSE(Call(reader, {ScriptValue::String(path)}).isNone) << reader;
        }
        EXPECT_EQ(Call("GetBlueprintHeader", {ScriptValue::String(path)}).elements.at(2).s,
                  n.player);
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.rfind("PapyrusQuillmere::", 0), 0u) << line;
        }
    }
}

#if defined(_WIN32)
// The volume and number of the file a handle reaches (0s when none).
std::tuple<DWORD, DWORD, DWORD> Identity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!known) return {0, 0, 0};
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Files the writer did not make, whose names the code page cannot hold
// (letters of another script, or one the code page would give back as a
// look-alike, such as "A" for U+0100): the slot shows "empty" or "?", or a
// name that opens this very file (its 8.3 short name), never another's.
TEST_F(CodePageTest, NamesTheCodePageCannotHoldAreNeverListedAsOthers) {
    const std::wstring names[] = {L"\u0100.json", L"\u4E2D\u6587.json", L"\u0416\u0416.json",
                                  L"\u3042.json"};
    for (const std::wstring& name : names) {
        SCOPED_TRACE(static_cast<int>(name[0]));
        fs::remove_all(kSlot);
        fs::create_directories(kSlot);
        const fs::path file = fs::path(kSlot) / name;
        WriteFile(file, "{\"header\": {\"player_name\": \"x\"}}");
        // A look-alike file the list must not point at.
        WriteFile(fs::path(kSlot) / "a.json.txt", "");
        const std::string listed =
            Call("LoadBlueprintList", {ScriptValue::String("")}).elements.at(2).s;
        if (listed == "empty" || listed == "?") continue;
        const auto open = [](auto create, const auto* path) {
            return create(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        };
        const std::string narrow = std::string(kSlot) + "/" + listed;
        EXPECT_EQ(Identity(open(CreateFileA, narrow.c_str())),
                  Identity(open(CreateFileW, file.wstring().c_str())))
            << listed;
        EXPECT_NE(std::get<0>(Identity(open(CreateFileA, narrow.c_str()))), 0u) << listed;
    }
}
#endif

}  // namespace
}  // namespace quillmere_test
