#!/usr/bin/env python3
"""Writes blueprints the readers accept but a picture can trip over, into the
current folder:

  odd.json      names of any bytes (ill-formed UTF-8, controls, markup, a
                character XML forbids, a very long name), infinite positions
                and headings, a null item, a far-away object, a workshop at
                infinity
  empty.json    no items
  point.json    every object at one point, and no workshop
  large.json    10,000 objects of 30 plugins
"""
import random

HEADER = (b'"header": {"export_date": "2026-12-12 10:00:00", "item_count": %d, '
          b'"player_name": "%s", "plugin_version": 1.0, '
          b'"plugins_required": ["Korvane.esm"%s], "settlement_name": "%s", '
          b'"worldspace_id": "001A2B", "worldspace_id_dec": 6699, '
          b'"worldspace_name": "Commonwealth", "worldspace_plugin": "Korvane.esm"}')
WORKSHOP = (b'"workshop": {"baseid_dec": 128162, "id": "0249E3", "id_dec": 149987, '
            b'"plugin": "Korvane.esm", "posX": %s, "posY": 0.0, "posZ": 0.0, '
            b'"rotX": 0.0, "rotY": 0.0, "rotZ": 90.0}')


def item(name, plugin=b"Korvane.esm", x=b"0.0", y=b"0.0", rot=b"0.0", form=b"01A2B3", **flags):
    flag_text = b"".join(b', "%s": %d' % (k.encode(), v) for k, v in flags.items())
    return (b'{"FormID": "%s", "FormID_dec": 107187, "name": "%s", "plugin_name": "%s", '
            b'"posX": %s, "posY": %s, "posZ": 0.0, "rotX": 0.0, "rotY": 0.0, "rotZ": %s%s}'
            % (form, name, plugin, x, y, rot, flag_text))


def blueprint(path, items, settlement=b"Sanctuary Hills", player=b"Settler", extra=b"",
              workshop_x=b"-80.5", workshop=True):
    parts = [HEADER % (len(items), player, extra, settlement)]
    if items is not None:
        parts.append(b'"items": [\n' + b",\n".join(items) + b"\n]")
    if workshop:
        parts.append(WORKSHOP % workshop_x)
    with open(path, "wb") as f:
        f.write(b"{\n" + b",\n".join(parts) + b"\n}\n")


odd_names = [
    item(b"Bad \xc3\x28 byte, cut \xe2\x82", x=b"10.0", y=b"20.0", isActor=1),
    item(b"Controls \\u0001\\u001b\\ttab\\nline", plugin=b"Mod <1> & \\\"2\\\".esp",
         x=b"-30.0", y=b"5.0", isTurret=1),
    item(b"]]> <b>&amp; \\uFFFE \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf \xf0\x9f\x8f\xa0 " +
         b"long" * 40, x=b"7.5", y=b"-12.0", rot=b"1e+9999", isGenerator=1),
    item(b"East of everything", x=b"1e+9999", y=b"0.0"),
    item(b"South of everything", x=b"0.0", y=b"-1e+9999"),
    item(b"Far away", x=b"3.0e38", y=b"-3.0e38", rot=b"1e30", isPowered=1),
    b"null",
]
blueprint("odd.json", odd_names, settlement=b'<Home & \\"Garden\\"> \xc3',
          player=b"P\\u0002layer", extra=b', "Mod <1> & \\"2\\".esp"', workshop_x=b"1e+9999")
blueprint("empty.json", [])
blueprint("point.json", [item(b"Chair %d" % k, x=b"5.0", y=b"5.0", rot=b"%d.0" % (k * 90),
                              isFarmAnimal=k % 2) for k in range(3)], workshop=False)

rng = random.Random(13)
plugins = [b"Korvane.esm"] + [b"Mod%02d.esp" % k for k in range(29)]
large = []
for k in range(10000):
    plugin = plugins[min(int(rng.expovariate(0.25)), len(plugins) - 1)]
    large.append(item(b"Object %d" % k, plugin=plugin, form=b"%06X" % (k + 1),
                      x=b"%.3f" % rng.uniform(-40000, 40000), y=b"%.3f" % rng.uniform(-40000, 40000),
                      rot=b"%.1f" % rng.uniform(0, 360), isPowered=k % 3 == 0, isActor=k % 50 == 0))
blueprint("large.json", large,
          extra=b"".join(b', "%s"' % p for p in plugins[1:]))
