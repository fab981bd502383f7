// The name a blueprint file gets in its slot folder.
#pragma once

#include <string>

namespace quillmere {

// "bp_" + player + "_" + settlement short name + "_" + yymmddHHMMSS + ".json",
// lower-cased; bytes a file name cannot hold, or that would not list back
// unchanged through the narrow file calls' code page, become "_".
std::string BlueprintFileName(const std::string& playerName, const std::string& locationShortName,
                              const std::string& exportDate);

}  // namespace quillmere
