/*
 * Starts a simulated game for any of its drivers in a fixed order. It settles the plug-in path,
 * enters the game folder, loads the plug-in through the host, declares the script's structs,
 * registers the natives and then applies any load order. Open wraps Start for callers that want a
 * ready session or null. Call and CallKeepingArray send each native call to the script's class on
 * that same host.
 */
#include "game_session.h"

#include "game_folder.h"
#include "quillmere_script.h"

namespace korvane {

bool GameSession::Start(const SessionOptions& options, std::string* error) {
    // The plug-in's path is the caller's, so it is settled before the game
    // changes into its own folder.
    std::string plugin = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
    if (!options.gameDir.empty()) {
        // Only a caller's path is made absolute; without this, a relative path would be looked up
        // in the game folder after ChangeFolder.
        if (!options.plugin.empty()) plugin = AbsolutePath(plugin);
        if (options.createGameDir && !MakeFolders(options.gameDir)) {
            *error = "cannot create the game folder " + options.gameDir;
            return false;
        }
        if (!IsFolder(options.gameDir) || !ChangeFolder(options.gameDir)) {
            *error = "no game folder " + options.gameDir;
            return false;
        }
    }

    report_ = host_.LoadPlugin(plugin, options.load);
    if (!report_.loaded) {
        *error = "cannot load the plug-in " + plugin + ": " + report_.error;
        return false;
    }
    if (!report_.callbackAccepted) {
        *error = "the plug-in " + plugin + " offered no registration";
        return false;
    }
    host_.DeclareQuillmereStructs();
    registered_ = host_.Register();
    if (!registered_) {
        *error = "the plug-in's registration returned false";
        return false;
    }
    if (!options.loadOrder.empty()) host_.SetLoadOrder(options.loadOrder);
    return true;
}

std::unique_ptr<GameSession> GameSession::Open(const SessionOptions& options, std::string* error) {
    auto session = std::make_unique<GameSession>();
    // A session that fails to start is destroyed here, and its Host destructor tears down whatever
    // had been loaded.
    if (!session->Start(options, error)) return nullptr;
    return session;
}

ScriptValue GameSession::Call(const std::string& native, const std::vector<ScriptValue>& args) {
    return host_.Call(kQuillmereScript, native, args);
}

ScriptArray GameSession::CallKeepingArray(const std::string& native,
                                          const std::vector<ScriptValue>& args) {
    return host_.CallKeepingArray(kQuillmereScript, native, args);
}

}  // namespace korvane
