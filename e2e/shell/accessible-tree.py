#!/usr/bin/python3
"""Prints as JSON the accessibility tree of the window named argv[1], as a screen reader reads it
over the accessibility bus (AT-SPI): for each node its role, name, states and attributes, and its
children. Exits 1 while no such window is there."""
import json
import sys

from atspi_windows import Atspi, find_window
from gi.repository import GLib

STATES = {
    Atspi.StateType.FOCUSED: "focused",
    Atspi.StateType.SELECTED: "selected",
}


def node_of(accessible):
    states = accessible.get_state_set()
    try:
        attributes = accessible.get_attributes() or {}
    except GLib.Error:
        attributes = {}
    children = []
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            children.append(node_of(child))
    return {
        "role": accessible.get_role_name(),
        "name": accessible.get_name() or "",
        "states": [name for state, name in STATES.items() if states.contains(state)],
        "attributes": dict(attributes),
        "children": children,
    }


def main(title):
    window = find_window(title)
    if window is None:
        return 1
    print(json.dumps(node_of(window), ensure_ascii=False))
    return 0


sys.exit(main(sys.argv[1]))
