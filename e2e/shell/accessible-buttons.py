#!/usr/bin/python3
"""Prints as JSON the names of the buttons in the window named argv[1], as a screen reader finds
them through the accessibility bus (AT-SPI); exits 1 while no such window is there."""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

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
    desktop = Atspi.get_desktop(0)
    for app_index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(app_index)
        for window_index in range(app.get_child_count() if app else 0):
            window = app.get_child_at_index(window_index)
            if window is not None and window.get_name() == title:
                print(json.dumps(buttons_in(window, []), ensure_ascii=False))
                return 0
    return 1


sys.exit(main(sys.argv[1]))
