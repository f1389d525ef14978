#!/usr/bin/python3
"""Prints as JSON the names of the buttons in the window named argv[1], as a screen reader finds
them through the accessibility bus (AT-SPI); exits 1 while no such window is there."""
import json
import sys

from atspi_windows import Atspi, find_window

# Lists of files can be long and hold no buttons.
SKIPPED = {Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.LIST}


def buttons_in(node, names):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is None:
            continue
        role = child.get_role()
        if role == Atspi.Role.PUSH_BUTTON:
            names.append(child.get_name())
        if role not in SKIPPED:
            buttons_in(child, names)
    return names


def main(title):
    window = find_window(title)
    if window is None:
        return 1
    print(json.dumps(buttons_in(window, []), ensure_ascii=False))
    return 0


sys.exit(main(sys.argv[1]))
