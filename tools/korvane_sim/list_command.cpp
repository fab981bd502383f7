// korvane-sim list: the ten slots as LoadBlueprintList reports them.
#include "commands.h"
#include "result_output.h"
#include "slot_listing.h"

namespace korvane_tool {

int RunList(const Options& options, GameStarter& game) {
    Print(ListSlots(game.Start(), options.longListing));
    return kExitOk;
}

}  // namespace korvane_tool
