// Slot folders that would clear the game's working folder or a folder that
// holds it, in every spelling the system resolves to one of them: each store
// is refused with its error line before anything is removed. The game runs in
// a folder two levels inside the test's own folder, so that a guard that let
// a spelling through could only ever clear the test's sandbox, never a real
// folder; every file of the sandbox must survive every spelling.
#include <map>

#include "settlement_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quillmere_test {
namespace {

class SlotFolderGuardTest : public SettlementTest {
  protected:
    void SetUp() override {
        SettlementTest::SetUp();
        sandbox = gameDir / "sandbox";
        game = sandbox / "game";
        // What a game folder and the folder around it hold.
        WriteFile(sandbox / "beside-the-game.txt", "a neighbour's file");
        WriteFile(sandbox / "other" / "kept.txt", "kept");
        WriteFile(game / "Korvane.exe", "the game");
        WriteFile(game / "Data" / "Korvane.esm", "the master");
        WriteFile(game / korvane::SlotFolder(3) / "bp_old.json", "{}");
        fs::current_path(game);
    }

    // Stores into each spelling; each must be refused with its line and
    // leave every file of the sandbox as it was.
    void ExpectRefused(const std::vector<std::string>& spellings) {
        PrepareExport();
        const auto before = TreeSnapshot(sandbox);
        for (const std::string& slot : spellings) {
            SCOPED_TRACE('"' + slot + '"');
            const LogWatch log;
            EXPECT_FALSE(Store(slot));
            EXPECT_TRUE(log.Contains("refusing to store a blueprint in the slot folder \"" + slot +
                                     "\": not a folder below the game folder"));
            ASSERT_EQ(TreeSnapshot(sandbox), before);
            ASSERT_TRUE(fs::equivalent(fs::current_path(), game));
        }
    }

    // The path with its separators as the given character.
    static std::string Spelt(const fs::path& path, char separator) {
        std::string text = path.string();
        for (char& c : text) {
            if (c == '/' || c == '\\') c = separator;
        }
        return text;
    }

    fs::path sandbox;
    fs::path game;
};

TEST_F(SlotFolderGuardTest, EverySpellingOfTheGameFolderOrItsParentIsRefused) {
    const std::string g = game.string();
    const std::string p = sandbox.string();
    ExpectRefused({// The working folder, relative.
                   ".", "./", ".//", ".\\", "Data/..", "Data/..//", "Data\\..\\", "Data/./..",
                   "../game", "../game/", "Data/../../game", ".//Data//..",
                   // Its parent, relative.
                   "..", "../", "..//", "..\\", "Data/../..", "../other/..",
                   // Absolute, with either separator and trailing separators.
                   g, g + "/", g + "//", g + "\\", Spelt(game, '/'), Spelt(game, '\\') + "\\\\",
                   Spelt(game / "Data" / "..", '/'), p, p + "/", p + "\\",
                   Spelt(sandbox, '/') + "//", Spelt(sandbox / "other" / "..", '\\')});
}

#if defined(_WIN32)
TEST_F(SlotFolderGuardTest, WindowsSpellingsOfTheGameFolderOrItsParentAreRefused) {
    const std::string g = game.string();
    const std::string drive = g.substr(0, 2);  // "C:"
    ASSERT_EQ(drive[1], ':');
    std::vector<std::string> spellings = {
        // Drive-relative: the current folder of the current drive.
        drive + ".", drive + "./", drive + ".\\", drive + "..", drive + "..\\", drive + "Data\\..",
        // Relative to the drive's root, without the drive.
        g.substr(2), sandbox.string().substr(2),
        // The long-path prefix.
        "\\\\?\\" + g, "\\\\?\\" + g + "\\", "\\\\?\\" + sandbox.string()};
    // The 8.3 short name, where the system gives one.
    char shortName[MAX_PATH];
    const DWORD length = GetShortPathNameA(g.c_str(), shortName, MAX_PATH);
    if (length > 0 && length < MAX_PATH && std::string(shortName) != g) {
        spellings.push_back(shortName);
        spellings.push_back(std::string(shortName) + "\\..");
    }
    ExpectRefused(spellings);
}
#else
TEST_F(SlotFolderGuardTest, LinksToTheGameFolderOrItsParentAreRefused) {
    fs::create_directory_symlink(game, sandbox / "to-game");
    fs::create_directory_symlink(sandbox, sandbox / "other" / "to-sandbox");
    ExpectRefused({(sandbox / "to-game").string(), "../to-game", "../to-game/",
                   "../other/to-sandbox", (sandbox / "other" / "to-sandbox").string() + "/",
                   "../other/to-sandbox/game"});
}
#endif

// Any other folder keeps its behaviour: a neighbour of the game folder given
// by its absolute path is cleared and holds the blueprint, and nothing else
// changes.
TEST_F(SlotFolderGuardTest, OtherFoldersAreStillCleared) {
    PrepareExport();
    auto expected = TreeSnapshot(sandbox);
    expected.erase("other/kept.txt");
    EXPECT_TRUE(Store((sandbox / "other").string()));
    auto after = TreeSnapshot(sandbox);
    std::vector<std::string> written;
    for (const auto& [name, bytes] : after) {
        if (expected.count(name) == 0) written.push_back(name);
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].rfind("other/bp_settler_sanctuary_", 0), 0u);
    after.erase(written[0]);
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace quillmere_test
