#!/usr/bin/python3
"""Scrolls into view the first visible element of the role argv[2] (AT-SPI's role name, e.g.
"push button") named argv[3] in the window named argv[1], as a screen reader finds it, and prints
as JSON its place on screen ({x, y, width, height}); exits 1 while there is none. With argv[4]
"enabled", only an element that takes input counts."""
import json
import sys

from atspi_windows import Atspi, find_window

# Lists of files can be long and hold nothing a test clicks.
SKIPPED = {Atspi.Role.TABLE, Atspi.Role.TREE_TABLE}


def find(node, role, name, enabled):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is None:
            continue
        states = child.get_state_set()
        if (
            child.get_role_name() == role
            and child.get_name() == name
            and states.contains(Atspi.StateType.VISIBLE)
            and (not enabled or states.contains(Atspi.StateType.SENSITIVE))
        ):
            return child
        if child.get_role() not in SKIPPED:
            found = find(child, role, name, enabled)
            if found is not None:
                return found
    return None


def main(title, role, name, enabled=""):
    window = find_window(title)
    found = window and find(window, role, name, enabled == "enabled")
    if not found:
        return 1
    found.scroll_to(Atspi.ScrollType.ANYWHERE)
    extents = found.get_extents(Atspi.CoordType.SCREEN)
    if extents.width <= 0 or extents.height <= 0:
        return 1
    print(json.dumps({"x": extents.x, "y": extents.y, "width": extents.width, "height": extents.height}))
    return 0


sys.exit(main(*sys.argv[1:5]))
