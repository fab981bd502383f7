#!/usr/bin/env python3
"""Checks a plan picture of `korvane-sim show --svg` against what `show --json`
printed for the same blueprint (and the same --load-order, if any).

    check_plan_svg.py PICTURE.svg SHOW.json

The picture is read with a real XML parser, so a file that is not well-formed
fails here. Then: one mark per object the readers placed at a finite position,
each with its name, plugin and form id as its tooltip and its kind as its
class; the legend's counts per plugin and per kind; the workshop's mark; the
marks of objects whose plugin is missing and the legend's missing plugins
against the "compatibility" member; a note for objects not drawn; every mark
inside the picture.
"""
import collections
import json
import math
import re
import struct
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"
# The picture's bounds on its texts, in characters.
NAME, PLUGIN, FORM_ID, TITLE, LEGEND_PLUGIN = 48, 64, 16, 80, 40
LEGEND_PLUGINS = 20
KINDS = [  # class, label, the flag that makes it; the first that applies wins
    ("farm-animal", "farm animal", "isFarmAnimal"),
    ("settler", "settler", "isActor"),
    ("turret", "turret", "isTurret"),
    ("generator", "generator", "isGenerator"),
    ("powered", "powered item", "isPowered"),
    ("other", "other object", None),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def raw(text):
    """The bytes of a text of show --json, which passes the game's bytes on."""
    return text.encode("utf-8", "surrogateescape")


def shown(text, limit):
    """A blueprint text as the picture must show it: ill-formed UTF-8 and the
    characters XML 1.0 forbids replaced, tab and line ends made spaces, cut
    after `limit` characters with an ellipsis."""
    out = []
    for count, ch in enumerate(raw(text).decode("utf-8", "replace")):
        if count == limit:
            out.append("\u2026")
            break
        o = ord(ch)
        if ch in "\t\n\r":
            ch = " "
        elif not (0x20 <= o <= 0xD7FF or 0xE000 <= o <= 0xFFFD or o >= 0x10000):
            ch = "\ufffd"
        out.append(ch)
    return "".join(out)


def legend_name(plugin):
    return shown(plugin, LEGEND_PLUGIN) if plugin else "(no plugin name)"


def classes(element):
    return element.get("class", "").split()


def kind_of(props):
    for cls, label, flag in KINDS:
        if flag is None or (props and props.get(flag, 0) != 0):
            return cls, label
    raise AssertionError


def texts(group, cls):
    return [t.text or "" for t in group.iter(SVG + "text") if cls in classes(t)]


def as_float(number):
    """The script Float that show --json printed with nine digits."""
    return struct.unpack("f", struct.pack("f", number))[0]


def transform(g):
    """x, y and the angle (None without one) of a mark's transform."""
    m = re.fullmatch(r"translate\(([^ ]+) ([^ )]+)\)(?: rotate\(([^)]+)\))?", g.get("transform"))
    if not m:
        fail(f"a mark's transform {g.get('transform')}")
    return float(m[1]), float(m[2]), None if m[3] is None else float(m[3])


def check_places(placed, spots):
    """The picture's x is a + s * X and its y is b - s * Y, one s > 0 for both."""
    xs = [(item["posX"], x) for item, (x, _, _) in zip(placed, spots)]
    ys = [(-item["posY"], y) for item, (_, y, _) in zip(placed, spots)]
    def fit(pairs):
        (g0, p0), (g1, p1) = min(pairs), max(pairs)
        return (p1 - p0) / (g1 - g0) if g1 != g0 else None, pairs[0]
    scales = [s for s, _ in (fit(xs), fit(ys)) if s is not None]
    if not scales:  # all at one point
        if len({(x, y) for x, y, _ in spots}) != 1:
            fail("objects at one point drawn apart")
        return
    if min(scales) <= 0 or max(scales) - min(scales) > 1e-3 * max(scales):
        fail(f"the plan's scales {scales}: not one positive scale for east and north")
    scale = sum(scales) / len(scales)
    for pairs in (xs, ys):
        origin = pairs[0][1] - scale * pairs[0][0]
        worst = max(abs(origin + scale * g - p) for g, p in pairs)
        if worst > 0.11:
            fail(f"a mark {worst} units from its place")


def main(svg_path, json_path):
    try:
        root = ET.parse(svg_path).getroot()
    except ET.ParseError as e:
        fail(f"{svg_path} is not well-formed XML: {e}")
    if root.tag != SVG + "svg":
        fail(f"the root element is {root.tag}")
    with open(json_path, "rb") as f:
        shown_json = json.loads(f.read().decode("utf-8", "surrogateescape"))

    items = shown_json["items"] or []
    props = shown_json["extra_props"] or []
    compat = shown_json.get("compatibility")
    missing = {m["plugin"]: m for m in (compat["missing"] if compat else [])}
    groups = list(root.iter(SVG + "g"))

    # Marks: one per object at a finite position, tooltip and kind.
    expected = collections.Counter()
    plugins = collections.Counter()
    kinds = collections.Counter()
    not_drawn = 0
    for k, item in enumerate(items):
        if item is None:
            continue
        cls, label = kind_of(props[k] if k < len(props) else None)
        kinds[cls] += 1
        plugins[item["plugin_name"]] += 1
        if item["posX"] is None or item["posY"] is None:
            not_drawn += 1
            continue
        lost = item["plugin_name"] in missing
        title = "\n".join(
            [shown(item["name"], NAME),
             shown(item["plugin_name"], PLUGIN) + "|" + shown(item["FormID"], FORM_ID), label]
            + (["its plugin is missing from the load order"] if lost else []))
        expected[(title, cls, lost)] += 1
    marks = [g for g in groups if "item" in classes(g)]
    actual = collections.Counter()
    for g in marks:
        title = g.find(SVG + "title")
        kind = [c for c in classes(g) if c in {k[0] for k in KINDS}]
        actual[(title.text if title is not None else None, kind[0] if kind else None,
                "missing" in classes(g))] += 1
    if actual != expected:
        fail(f"marks differ from the objects: missing {list((expected - actual).items())[:3]}, "
             f"extra {list((actual - expected).items())[:3]}")
    print(f"ok: {len(marks)} marks, one per object drawn, each with its tooltip")

    # Legend: objects by plugin (the largest first, the rest on one line).
    rows = [g for g in groups if "legend-plugin" in classes(g)]
    listed = {texts(g, "name")[0]: int(texts(g, "count")[0]) for g in rows
              if "rest" not in classes(g)}
    ranked = sorted(plugins.items(), key=lambda p: -p[1])
    want = {legend_name(p): n for p, n in ranked[:LEGEND_PLUGINS]}
    if listed != want:
        fail(f"legend by plugin {listed} != {want}")
    rest = [int(texts(g, "count")[0]) for g in rows if "rest" in classes(g)]
    if sum(n for _, n in ranked[LEGEND_PLUGINS:]) != sum(rest) or len(rest) > 1:
        fail(f"legend's other plugins {rest}")
    for cls, _, _ in KINDS:
        row = [g for g in groups if classes(g) == ["legend-kind", cls]]
        if len(row) != 1 or int(texts(row[0], "count")[0]) != kinds[cls]:
            fail(f"legend of kind {cls}: expected {kinds[cls]}")
    print(f"ok: legend counts {dict(plugins)} and {dict(kinds)}")

    # The workshop: one mark when the reader returned it at a finite place.
    workshop = shown_json["workshop"]
    drawn = workshop is not None and None not in (workshop["posX"], workshop["posY"])
    found = [g for g in groups if "workshop" in classes(g)]
    if len(found) != (1 if drawn else 0):
        fail(f"{len(found)} workshop marks, expected {1 if drawn else 0}")
    if drawn:
        title = shown(workshop["workshop_plugin"], PLUGIN) + "|" + shown(
            workshop["workshop_id"], FORM_ID)
        if found[0].find(SVG + "title").text != "Workshop\n" + title:
            fail("the workshop's tooltip")
    print(f"ok: {len(found)} workshop mark")

    # Missing plugins: their objects' marks, the legend's rows and total.
    if compat is not None:
        lost = collections.Counter()
        for item in items:
            if item and item["plugin_name"] in missing and item["posX"] is not None \
                    and item["posY"] is not None:
                lost[item["plugin_name"]] += 1
        marked = sum(1 for g in marks if "missing" in classes(g))
        if marked != sum(lost.values()):
            fail(f"{marked} marks of missing plugins, expected {sum(lost.values())}")
        if not_drawn == 0 and marked != compat["items_not_placed"]:
            fail(f"{marked} marks of missing plugins, compatibility says "
                 f"{compat['items_not_placed']}")
        rows = [g for g in groups if "legend-missing-plugin" in classes(g)]
        listed = {texts(g, "name")[0]: int(texts(g, "count")[0]) for g in rows
                  if "rest" not in classes(g)}
        want = {legend_name(m["plugin"]): m["items"]
                for m in compat["missing"][:LEGEND_PLUGINS]}
        if listed != want:
            fail(f"legend's missing plugins {listed} != {want}")
        rest = [int(texts(g, "count")[0]) for g in rows if "rest" in classes(g)]
        if sum(m["items"] for m in compat["missing"][LEGEND_PLUGINS:]) != sum(rest) \
                or len(rest) > 1:
            fail(f"legend's other missing plugins {rest}")
        total = [int(texts(g, "count")[0]) for g in groups if "legend-not-placed" in classes(g)]
        if compat["missing"] and total != [compat["items_not_placed"]]:
            fail(f"legend's objects not placed {total}")
        print(f"ok: {marked} marks of missing plugins; legend {listed} and {rest}")

    # Objects that cannot be drawn are accounted for.
    notes = [t.text or "" for t in root.iter(SVG + "text") if "note" in classes(t)]
    if not_drawn and not any(n.startswith(f"{not_drawn} object") and "not drawn" in n
                             for n in notes):
        fail(f"no note on {not_drawn} objects not drawn: {notes}")

    # Places and headings: east to the right, north up, one scale for both,
    # the tick turned clockwise from north by rotZ. Without a load order the
    # marks come in the items' order.
    if compat is None:
        placed = [item for item in items
                  if item and item["posX"] is not None and item["posY"] is not None]
        spots = [transform(g) for g in marks]
        if len(placed) >= 2:
            check_places(placed, spots)
        for item, (_, _, angle), g in zip(placed, spots, marks):
            ticks = [u for u in g.iter(SVG + "use") if u.get(XLINK + "href") == "#tick"]
            if len(ticks) != (angle is not None):
                fail(f"{len(ticks)} heading ticks on a mark with the angle {angle}")
            rot = item["rotZ"]
            if (rot is None) != (angle is None) or (
                    rot is not None and abs(math.fmod(as_float(rot), 360) - angle) > 0.051):
                fail(f"heading {angle} for rotZ {rot}")
        print(f"ok: {len(placed)} marks at their places, facing their headings")

    # The title block and the bounds of every mark.
    header = shown_json["header"]
    title = [t.text for t in root.iter(SVG + "text") if "title" in classes(t)]
    if title != [shown(header["settlement_name"], TITLE)]:
        fail(f"title block {title}")
    width, height = float(root.get("width")), float(root.get("height"))
    for g in marks + found:
        x, y, _ = transform(g)
        if not (math.isfinite(x) and math.isfinite(y) and 0 <= x <= width and 0 <= y <= height):
            fail(f"a mark outside the picture: {g.get('transform')}")
    print(f"ok: title block, {not_drawn} objects not drawn, every mark inside the picture")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
