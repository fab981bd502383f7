#include "blueprint/blueprint_file_name.h"

#include <string_view>

#include "common/platform_names.h"
#include "forms/place_names.h"

namespace quillmere {
namespace {

// Game text becomes part of a file name: bytes that Windows refuses in a name
// or that separate paths become "_", so the file stays inside the slot folder.
std::string FileNamePiece(const std::string& text) {
    std::string piece = text;
    for (char& c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return piece;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string BlueprintFileName(const std::string& playerName, const std::string& locationShortName,
                              const std::string& exportDate) {
    std::string truncatedDate = exportDate.size() >= 2 ? exportDate.substr(2) : std::string();
    ReplaceAll(truncatedDate, " ", "");
    ReplaceAll(truncatedDate, "-", "");
    ReplaceAll(truncatedDate, ":", "");
    std::string name = "bp_" + FileNamePiece(playerName) + "_" + FileNamePiece(locationShortName) +
                       "_" + truncatedDate + ".json";
    for (char& c : name) c = AsciiLower(c);
    // The catalogue lists the name back through the code page of the narrow
    // file calls: bytes that would not survive it become "_" as well, so no
    // export makes a file its own list cannot show.
    return platform::NameThatListsBack(name, '_');
}

}  // namespace quillmere
