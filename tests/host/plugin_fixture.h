// A game with the plug-in loaded and its natives registered, running in a
// fresh working folder of its own, as every host test needs it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game_session.h"
#include "korvane_sim.h"
#include "mod_folders.h"

namespace quillmere_test {

namespace fs = std::filesystem;
using korvane::ScriptValue;

std::string ReadFile(const fs::path& path);
// Every folder and file below `folder` by its relative path, files with
// their bytes: what a test compares to see that nothing else changed.
std::map<std::string, std::string> TreeSnapshot(const fs::path& folder);
// A file name as the game's narrow (ANSI code page) calls see it.
std::string NarrowName(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
// Keeps apart the folders of runs from several build trees at once.
unsigned long CurrentProcessId();

// The debug log's lines written since the watch began.
class LogWatch {
  public:
    LogWatch();
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& line) const;

  private:
    std::size_t start_ = 0;
};

class PluginTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    ScriptValue Call(const std::string& name, const std::vector<ScriptValue>& args = {}) {
        return game_->Call(name, args);
    }
    // Init with no player: releases everything the pending export holds.
    void Reset();

  private:
    // The game ends with the test, so that everything the machine owns (the
    // function objects of every registration, kept arrays) goes with it.
    std::optional<korvane::GameSession> game_;

  protected:
    korvane::Host& host = game_.emplace().Host();
    fs::path gameDir;

  private:
    // Every test is a leak test: once the pending export is reset and the
    // game has ended, the host's books must be back where they were before
    // the plug-in was loaded.
    void ExpectHostBackAtBaseline();

    fs::path previousDir_;
    std::optional<korvane::Counters> baseline_;
};

}  // namespace quillmere_test
