// The one start-up every driver of the simulated game uses: where it runs the
// game and where it finds the plug-in, as the tool's --game-dir and --plugin
// promise.
#include "game_session.h"

#include "plugin_fixture.h"

namespace quillmere_test {
namespace {

using GameSessionTest = PluginTest;

TEST_F(GameSessionTest, TakesAPluginPathFromTheCallersFolderBeforeEnteringItsOwn) {
    // From the folder above the program's, the plug-in is "<program
    // folder>/<file>": a path that names nothing from the game folder.
    const fs::path plugin = korvane::DefaultPluginPath();
    const fs::path relative = plugin.parent_path().filename() / plugin.filename();
    fs::current_path(plugin.parent_path().parent_path());
    const fs::path game = gameDir / "game";

    korvane::GameSession session;
    std::string error;
    ASSERT_TRUE(session.Start(
        {.gameDir = game.string(), .plugin = relative.string(), .createGameDir = true}, &error))
        << error;
    EXPECT_TRUE(session.Registered());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), game));
}

TEST_F(GameSessionTest, MakesAMissingGameFolderOnlyWhenAsked) {
    const fs::path game = gameDir / "a" / "b";
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "made when missing" : "must exist");
        fs::current_path(gameDir);
        korvane::GameSession session;
        std::string error;
        const bool started =
            session.Start({.gameDir = game.string(), .createGameDir = create}, &error);
        EXPECT_EQ(started, create) << error;
        EXPECT_EQ(fs::is_directory(game), create);
        if (create) {
            EXPECT_TRUE(fs::equivalent(fs::current_path(), game));
        } else {
            EXPECT_EQ(error, "no game folder " + game.string());
            EXPECT_TRUE(fs::equivalent(fs::current_path(), gameDir)) << "left its caller's folder";
            EXPECT_FALSE(session.Report().loaded) << "loaded the plug-in without a game folder";
        }
    }
}

}  // namespace
}  // namespace quillmere_test
