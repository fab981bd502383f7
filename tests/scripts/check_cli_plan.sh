#!/usr/bin/env bash
# korvane-sim show --svg and --load-order, list --long: the plan picture of
# the sample settlement and of odd blueprints, read with a real XML parser
# and checked against what the readers returned (show --json); the load order
# in the game's format and as a plain list; the exit statuses.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
source_dir=$3
scripts="$source_dir/tests/scripts"

# expect_status CODE ARGS...: korvane-sim ARGS exits with CODE.
expect_status() {
  local code=$1 status; shift
  run "$@" >/dev/null 2>&1
  status=$?
  [ "$status" = "$code" ] || fail "korvane-sim $*: exit $status, expected $code"
}

# picture NAME BLUEPRINT [ARGS...]: NAME.svg and NAME.show.json of a blueprint,
# then the checks of the one against the other.
picture() {
  local name=$1 blueprint=$2; shift 2
  run show "$blueprint" --json "$@" 2>/dev/null | tr -d '\r' >"$name.show.json"
  run show "$blueprint" --svg "$name.svg" "$@" >/dev/null 2>&1
  [ -s "$name.svg" ] || fail "$name: no picture written"
  python3 "$scripts/check_plan_svg.py" "$name.svg" "$name.show.json" || fail "$name: the picture"
  echo "ok: the picture of $name"
}

cp "$source_dir/examples/sanctuary.json" .
path=$(run export sanctuary.json 2>/dev/null | tr -d '\r' | tail -n 1)
[ -f "$path" ] || fail "export of the sample failed: $path"

# The player's plugins: the game's own list, and the same as a plain list.
mkdir game plain
printf '%s\r\n' '# This file is used by the game to keep track of your downloaded content.' \
  '' '*hearthandhome.esp' 'Unused.esp' '*Other.esp' >game/plugins.txt
printf '%s\n' 'HearthAndHome.esp' 'Other.esp' >plain/plugins.txt
printf '%s\n' '*HearthAndHome.esp' 'DLCworkshop01.esm' >switched-off.txt

picture sample "$path"
picture sample-game "$path" --load-order game/plugins.txt
picture sample-plain "$path" --load-order plain/plugins.txt
picture sample-off "$path" --load-order switched-off.txt
cmp sample-game.show.json sample-plain.show.json || fail "the two load orders give different reports"
cmp sample-game.svg sample-plain.svg || fail "the two load orders give different pictures"
game_text=$(run show "$path" --load-order game/plugins.txt 2>/dev/null | tr -d '\r')
plain_text=$(run show "$path" --load-order plain/plugins.txt 2>/dev/null | tr -d '\r')
same "the two load orders' summaries" "${game_text//game\//}" "${plain_text//plain\//}"
for line in "Load order        plain/plugins.txt: 1 of 3 plugins the blueprint needs missing" \
            "  24 items would not be placed"; do
  grep -qxF -- "$line" <<<"$plain_text" || fail "show: no line '$line' in:"$'\n'"$plain_text"
done
grep -qE '^  DLCworkshop01\.esm +not in the load order +24 items$' <<<"$plain_text" ||
  fail "show: DLCworkshop01.esm is not named missing:"$'\n'"$plain_text"
python3 - sample-plain.show.json sample-off.show.json <<'PY' || fail "the compatibility members"
import json, sys
plain, off = (json.load(open(p))["compatibility"] for p in sys.argv[1:])
assert plain == {"missing": [{"plugin": "DLCworkshop01.esm", "state": "absent", "items": 24}],
                 "items_not_placed": 24}, plain
assert off == {"missing": [{"plugin": "DLCworkshop01.esm", "state": "inactive", "items": 24}],
               "items_not_placed": 24}, off
PY
echo "ok: a load order in the game's format and as a plain list give the same report"

expect_status 0 show "$path"
expect_status 0 show "$path" --svg plain.svg
expect_status 4 show "$path" --load-order plain/plugins.txt
expect_status 4 show "$path" --load-order switched-off.txt --with-addons
expect_status 0 show "$path" --load-order plain/plugins.txt --with-addons
expect_status 0 show "$path" --load-order game/plugins.txt --with-addons --svg all.svg
expect_status 1 show no/such.json --load-order plain/plugins.txt --svg none.svg
[ ! -e none.svg ] || fail "a picture of a blueprint that cannot be read"
expect_status 1 show "$path" --svg no/such/folder/plan.svg
expect_status 2 show "$path" --load-order no-such-list.txt
expect_status 2 show "$path" --with-addons
expect_status 2 list --json --long
grep -q '4 when plugins are missing' <<<"$(run show --help 2>/dev/null | tr -d '\r')" ||
  fail "show --help does not tell exit status 4"
echo "ok: exit statuses"

# Blueprints the readers accept that a picture can trip over.
python3 "$scripts/make_odd_blueprints.py"
picture odd odd.json --load-order plain/plugins.txt
picture odd-alone odd.json
picture empty empty.json
picture point point.json
picture large large.json --load-order plain/plugins.txt
size=$(wc -c <large.svg)
[ "$size" -lt 4000000 ] || fail "the picture of 10,000 objects is $size bytes"
echo "ok: the picture of 10,000 objects is $size bytes"
echo "all plan checks passed"
