#include "load_order.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "game_plugins.h"

namespace korvane_tool {

namespace {

std::string Folded(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

std::string Trimmed(const std::string& line) {
    const char* const blank = " \t\r";
    const std::size_t first = line.find_first_not_of(blank);
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(blank) - first + 1);
}

}  // namespace

std::optional<PlayerPlugins> PlayerPlugins::Read(const std::string& path, bool addOnsOwned,
                                                 std::string* error) {
    std::error_code ignored;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ignored)) {
        *error = path + ": cannot read the load order";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, addOnsOwned);
}

PlayerPlugins PlayerPlugins::Parse(const std::string& text, bool addOnsOwned) {
    std::string body = text;
    // Editors on Windows like to start a UTF-8 file with a byte-order mark.
    if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);

    struct Entry {
        std::string name;
        bool starred;
    };
    std::vector<Entry> entries;
    bool anyStarred = false;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const bool starred = line[0] == '*';
        if (starred) line = Trimmed(line.substr(1));
        if (line.empty()) continue;
        anyStarred = anyStarred || starred;
        entries.push_back({Folded(line), starred});
    }

    // In the game's format a name without "*" is installed but switched off,
    // so the game does not load it; a plain list (no "*" anywhere) names the
    // plugins the player has.
    PlayerPlugins plugins;
    for (const Entry& e : entries)
        (e.starred || !anyStarred ? plugins.active_ : plugins.inactive_).insert(e.name);
    plugins.active_.insert(Folded(kBaseMaster));
    if (addOnsOwned) {
        // A list that names an add-on switched off says more than the
        // blanket option.
        for (const char* addOn : kAddOnMasters) {
            if (!plugins.inactive_.count(Folded(addOn))) plugins.active_.insert(Folded(addOn));
        }
    }
    return plugins;
}

PluginPresence PlayerPlugins::Presence(const std::string& plugin) const {
    const std::string name = Folded(plugin);
    if (active_.count(name)) return PluginPresence::Present;
    if (inactive_.count(name)) return PluginPresence::Inactive;
    return PluginPresence::Absent;
}

}  // namespace korvane_tool
