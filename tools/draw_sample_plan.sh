#!/usr/bin/env bash
# Draws the plan of the bundled sample settlement into docs/sanctuary-plan.svg,
# the picture the README shows: the Linux build's korvane-sim exports
# examples/sanctuary.json into a scratch game folder, then `show --svg` draws
# the blueprint from what the readers return. Run it from anywhere:
#
#   tools/draw_sample_plan.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset linux >/dev/null
cmake --build --preset linux --target korvane-sim >/dev/null

game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
# The plug-in's debug log goes into the scratch folder too.
export XDG_DOCUMENTS_DIR="$game/Documents"
sim=build/linux/bin/korvane-sim
path=$("$sim" export examples/sanctuary.json --game-dir "$game" 2>/dev/null | tail -n 1)
"$sim" show "$path" --game-dir "$game" --svg docs/sanctuary-plan.svg >/dev/null 2>&1
echo "wrote docs/sanctuary-plan.svg"
