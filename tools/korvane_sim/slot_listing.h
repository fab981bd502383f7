// The slot list as `list` prints it.
#pragma once

#include <string>

#include "game_session.h"

namespace korvane_tool {

// Calls LoadBlueprintList: "N: entry" lines for the elements, or "None".
// With withHeaders, each blueprint's line goes on with its header at a
// glance, read with GetBlueprintHeader as a script building a menu of the
// slots would: settlement, player, item count, export date.
std::string ListSlots(korvane::GameSession& game, bool withHeaders = false);

}  // namespace korvane_tool
