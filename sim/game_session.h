// A game running in its folder with the plug-in loaded, the mod's structs
// declared and the natives registered: the start-up every driver of the
// simulated game needs (the tool, the tests, the fuzz targets, the
// benchmarks). What differs between them is an option.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "korvane_sim.h"

namespace korvane {

struct SessionOptions {
    // The game's working folder; empty: the current folder, left as it is.
    std::string gameDir = {};
    // The plug-in library; empty: the one built beside the program. A relative
    // path is taken from the caller's folder, before the game enters its own.
    std::string plugin = {};
    bool createGameDir = false;  // make gameDir (and its parents) when missing
    LoadOptions load = {};
    // The game's plugins by load-order index; empty: left as they are.
    std::vector<std::string> loadOrder = {};
};

class GameSession {
  public:
    // A new game with nothing loaded yet.
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Enters the game folder, runs the extender's start-up (Query, Load),
    // declares the mod's script structs and registers the natives. On
    // failure returns false with *error set; Report() tells how far it got.
    bool Start(const SessionOptions& options, std::string* error);
    // A new game, started; null with *error set when it could not start.
    static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::string* error);

    korvane::Host& Host() { return host_; }
    // What the extender saw while loading the plug-in.
    const LoadReport& Report() const { return report_; }
    // Whether the registration ran and returned true.
    bool Registered() const { return registered_; }

    // A script's call of one of the plug-in's natives. Throws what
    // korvane::Host::Call throws.
    ScriptValue Call(const std::string& native, const std::vector<ScriptValue>& args = {});
    ScriptArray CallKeepingArray(const std::string& native,
                                 const std::vector<ScriptValue>& args = {});

  private:
    korvane::Host host_;
    LoadReport report_;
    bool registered_ = false;
};

}  // namespace korvane
