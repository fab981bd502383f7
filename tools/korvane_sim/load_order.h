// The player's plugin list, as `show --load-order` reads it: one plugin file
// name a line, in the game's own format (a leading "*" marks an active
// plugin; "#" starts a comment line) or as a plain list of names.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace korvane_tool {

enum class PluginPresence { Present, Inactive, Absent };

class PlayerPlugins {
  public:
    // Reads the list from a file; nullopt with *error set when it cannot be
    // read. With addOnsOwned, the game's add-on masters count as present
    // unless the list names them switched off.
    static std::optional<PlayerPlugins> Read(const std::string& path, bool addOnsOwned,
                                             std::string* error);
    // The same for a text already read.
    static PlayerPlugins Parse(const std::string& text, bool addOnsOwned);

    // Whether the game would load the plugin. Names compare without regard
    // to ASCII case, as the game's file system compares file names. The base
    // master is always present.
    PluginPresence Presence(const std::string& plugin) const;

  private:
    std::set<std::string> active_;    // folded names
    std::set<std::string> inactive_;  // listed without "*" in a list that marks some
};

}  // namespace korvane_tool
