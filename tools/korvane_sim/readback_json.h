// `show --json`: what the readers returned, as one JSON object
// {"header", "plugins_required", "workshop", "items", "extra_props"}. Structs
// are objects keyed by the mod's member names; Int members are the signed
// number a script sees; Float members are printed with nine significant
// digits, which every float survives exactly; a None result is null.
#pragma once

#include <string>

#include "blueprint_readback.h"
#include "compatibility.h"

namespace korvane_tool {

// With a compatibility check, the object ends with a member "compatibility"
// (see CompatibilityJson).
std::string ReadbackJson(const Readback& readback, const Compatibility* compatibility = nullptr);

// A text as a JSON string: the escapes JSON requires, other bytes unchanged.
std::string JsonString(const std::string& text);

// The text of a script Float as the JSON output writes it ("%.9g").
std::string FloatText(float f);

}  // namespace korvane_tool
