// The command table of korvane-sim: each command's name, what --help shows
// of it, the options it takes and the function that does its work.
#include "commands.h"

namespace korvane_tool {

namespace {

// load allows no --game-dir, because its OptionSet sets gameDir to false. Passing it reaches the
// parser's unknown-option error, so this text names only --plugin.
constexpr char kLoadUsage[] = "usage: korvane-sim load [--plugin PATH]\n";

// RunCommand prints each usage text as it stands when --help is given. Each text should name only
// the options that its entry's OptionSet allows, because the parser rejects any other. The
// positionalCount of 1 makes SCENARIO.json required unless --help is given.
constexpr char kExportUsage[] =
    "usage: korvane-sim export SCENARIO.json [--game-dir DIR] [--plugin PATH]\n"
    "\n"
    "Builds the game state the scenario describes and exports it as the mod's\n"
    "scripts do: Init, SaveHeader, SaveWorkshopData, then Save128Items and\n"
    "Save128ExtraProps per batch, then StoreDataToBlueprint into the scenario's\n"
    "slot folder, which the plug-in empties first. The last line printed is the\n"
    "written blueprint's path, relative to the game folder.\n"
    "\n"
    "  --game-dir DIR  the game's working folder (default: the current folder;\n"
    "                  created if missing)\n"
    "  --plugin PATH   the plug-in library (default: the one beside this program)\n"
    "\n"
    "Exit status: 0 when StoreDataToBlueprint returned true, 1 when it returned\n"
    "false or the game could not start, 2 for a usage or scenario error.\n";

// list takes no positional, because positionalCount keeps its default of 0, so any bare argument
// is reported as an unexpected argument. --long is the only option that list adds to the shared
// ones.
constexpr char kListUsage[] =
    "usage: korvane-sim list [--game-dir DIR] [--plugin PATH] [--long]\n"
    "\n"
    "Calls LoadBlueprintList and prints its ten entries, one a line as\n"
    "\"N: entry\" for slots 1 to 10: the blueprint's file name, \"empty\" or\n"
    "\"none\". Prints \"None\" when the native returned None (no blueprints\n"
    "folder).\n"
    "\n"
    "--long: each blueprint's line goes on with its header as GetBlueprintHeader\n"
    "returns it: \"N: FILE  SETTLEMENT, player PLAYER, COUNT items, exported\n"
    "DATE\" (COUNT is the item count the header holds), or \"no header\".\n";

// The single plan flag opens --svg, --load-order and --with-addons together. --json comes from its
// own flag, and the parser refuses --with-addons without --load-order.
constexpr char kShowUsage[] =
    "usage: korvane-sim show BLUEPRINT [--game-dir DIR] [--plugin PATH] [--json]\n"
    "                        [--svg FILE] [--load-order FILE [--with-addons]]\n"
    "\n"
    "Calls GetBlueprintHeader, GetPluginsRequired, GetWorkshopData,\n"
    "GetItemsFromBlueprint and GetExtraPropsFromBlueprint with BLUEPRINT (a path\n"
    "relative to the game folder, as scripts pass it) and prints what they\n"
    "return: a summary, or with --json one JSON object {\"header\",\n"
    "\"plugins_required\", \"workshop\", \"items\", \"extra_props\"} whose structs\n"
    "are keyed by the mod's member names (null for a None result).\n"
    "\n"
    "--svg FILE writes the settlement's plan as an SVG picture: every object\n"
    "seen from above (east to the right, north up) with a tick for its heading,\n"
    "coloured by plugin and shaped by kind, its name, plugin and form id as a\n"
    "tooltip; the workshop; a legend with the counts and a scale bar.\n"
    "\n"
    "--load-order FILE is the player's plugin list, one file name a line: the\n"
    "game's own list (a leading \"*\" marks an active plugin, and a plugin\n"
    "listed without it is switched off) or a plain list of names; lines\n"
    "starting with \"#\" and blank lines are ignored, names compare without\n"
    "regard to case. Korvane.esm always counts as present; the add-on masters\n"
    "(DLC*.esm), which the game's list leaves out, count as present when listed\n"
    "or with --with-addons. show then adds which plugins the blueprint needs\n"
    "that are missing, with the number of objects that would not be placed\n"
    "(with --json: the member \"compatibility\"), and --svg marks those objects.\n"
    "FILE paths of --svg and --load-order are relative to where you are.\n"
    "\n"
    "Exit status: 0 when the header was read (and, with --load-order, every\n"
    "plugin is present); 1 when GetBlueprintHeader returned None (the reason is\n"
    "in the debug log) or the picture could not be written; 2 for a usage error\n"
    "or a load order that cannot be read; 4 when plugins are missing.\n";

// demo takes --scenario but no positional argument. Without --scenario, options.scenario stays
// empty, and choosing the bundled file is left to RunDemo.
constexpr char kDemoUsage[] =
    "usage: korvane-sim demo [--game-dir DIR] [--plugin PATH] [--scenario FILE]\n"
    "\n"
    "Exports the bundled sample settlement (examples/sanctuary.json beside this\n"
    "program, or FILE) into its slot (emptying that slot folder of the game\n"
    "folder first, as the plug-in does), lists the slots, shows the blueprint as\n"
    "the readers return it, and checks that every value read back equals the\n"
    "exported one.\n"
    "\n"
    "Exit status: 0 when the export succeeded and the round trip is exact, 1\n"
    "otherwise, 2 for a usage or scenario error.\n";

}  // namespace

// The table is built on the first call. RunCommandLine matches names against it in this order, and
// PrintHelp lists the commands in this order. The designated initializers must follow the order in
// which Command declares its fields, and any field left out keeps the default that Command gives
// it. Only export and demo set createsGameDir, which RunCommand passes to the GameStarter. Only
// load replaces the parser, with ParseLoadArguments. Options fields left out take OptionSet's
// defaults, so every command but load allows --game-dir.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {.name = "load",
         .synopsis = "load [--plugin PATH]",
         .summary = "load the plug-in, run Query, Load and the registration, and report them",
         .usage = kLoadUsage,
         .options = {.command = "load", .gameDir = false, .plugin = true},
         .run = &RunLoad,
         .parse = &ParseLoadArguments},
        {.name = "export",
         .synopsis = "export SCENARIO.json [--game-dir DIR] [--plugin PATH]",
         .summary = "export a scenario's settlement into its slot; prints the blueprint's path",
         .usage = kExportUsage,
         .options = {.command = "export",
                     .plugin = true,
                     .positionalCount = 1,
                     .positionalName = "the scenario file"},
         .createsGameDir = true,
         .run = &RunExport},
        {.name = "list",
         .synopsis = "list [--game-dir DIR] [--plugin PATH] [--long]",
         .summary = "print the ten slots as LoadBlueprintList returns them (--long: with headers)",
         .usage = kListUsage,
         .options = {.command = "list", .plugin = true, .longListing = true},
         .run = &RunList},
        {.name = "show",
         .synopsis = "show BLUEPRINT [--game-dir DIR] [--plugin PATH] [--json] [--svg FILE]\n"
                     "                   [--load-order FILE [--with-addons]]",
         .summary = "print a blueprint as the five readers return it to scripts; draw its plan;\n"
                    "      check its plugins against a load order",
         .usage = kShowUsage,
         .options = {.command = "show",
                     .plugin = true,
                     .json = true,
                     .plan = true,
                     .positionalCount = 1,
                     .positionalName = "the blueprint"},
         .run = &RunShow},
        {.name = "demo",
         .synopsis = "demo [--game-dir DIR] [--plugin PATH] [--scenario FILE]",
         .summary = "export the sample settlement, list the slots, show it, check the round trip",
         .usage = kDemoUsage,
         .options = {.command = "demo", .plugin = true, .scenario = true},
         .createsGameDir = true,
         .run = &RunDemo},
    };
    // Every call returns the same vector, so references and pointers into it stay valid for the
    // whole run.
    return commands;
}

}  // namespace korvane_tool
