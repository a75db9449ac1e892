#!/usr/bin/python3
"""What a screen reader gets from the running vexto, through AT-SPI.

Usage: atspi-check.py HOST_NAME
Checks the main window's controls, the list row's status note, and the
server info and find servers windows that the driving script opened; prints each fault and
exits 1 when there was one.
"""
import sys
import time

import pyatspi

host_name = sys.argv[1]
faults = []


def check(condition, text):
    if not condition:
        faults.append(text)


def find_app(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    sys.exit("vexto is not on the accessibility bus")


def nodes(root):
    yield root
    for child in root:
        if child is not None:
            yield from nodes(child)


def labels_of(node):
    found = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            found += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return found


def states(node):
    return set(node.getState().getStates())


app = find_app("vexto")
everything = list(nodes(app))

# The game selector: its current entry, labelled by its caption ("game,
# q3test": the selected row is a Q3Test server's).
combos = [n for n in everything if n.getRole() == pyatspi.ROLE_COMBO_BOX]
check(any(n.name == "q3test" and labels_of(n) == ["game"] for n in combos),
      "the game selector: " + str([(n.name, labels_of(n)) for n in combos]))

# The entry fields: named by a caption, described by the tool tip, never the same text twice.
fields = {n.name: n for n in everything if n.getRole() == pyatspi.ROLE_TEXT and labels_of(n)}
for name, description in [("server name", "custom name for server"), ("server address", "ip address"),
                          ("port", "port number")]:
    field = fields.get(name)
    check(field is not None and field.description == description,
          "entry field %s: %s" % (name, field and field.description))

# The toggles read as toggles whether ticked or not: check boxes in their menus.
toggles = {n.name: n for n in everything if n.getRole() == pyatspi.ROLE_CHECK_BOX
           and n.parent.getRole() == pyatspi.ROLE_POPUP_MENU}
for name in ["always on top", "list lines", "auto-save on exit"]:
    check(name in toggles, "menu toggle %s is not a check box of its menu" % name)
check("always on top" in toggles and pyatspi.STATE_CHECKED not in states(toggles["always on top"])
      and pyatspi.STATE_CHECKED in states(toggles["auto-load last list"]),
      "always on top reads as ticked, or auto-load last list as not")

# The rows' status notes are their cells' description, for the number and the name alike.
for row in ["arena", "by name"]:
    cells = [n for n in everything if n.getRole() == pyatspi.ROLE_TABLE_CELL and n.name == row]
    check(cells and "the game answered in" in cells[0].description,
          "the note of %s: %s" % (row, [c.description for c in cells]))

# The advanced ping window pinged the name: its "returned" box says so.
returned = [n for n in everything if n.getRole() == pyatspi.ROLE_TEXT and "returned" in labels_of(n)]
text = returned[0].queryText().getText(0, -1) if returned else None
check(text is not None and "ip success" in text, "the pinger's returned box: %r" % text)

# Server info: each value is read as its own text, labelled by its caption.
values = {tuple(labels_of(n)): n.name for n in everything if n.getRole() == pyatspi.ROLE_LABEL and labels_of(n)}
check(values.get(("host name",)) == host_name, "server info's host name: %r" % values.get(("host name",)))
check(values.get(("map",)) == "oa_dm4", "server info's map: %r" % values.get(("map",)))
check(values.get(("players",)) == "4/8", "server info's players: %r" % values.get(("players",)))
check(values.get(("game type",)) == "free for all", "server info's game type: %r" % values.get(("game type",)))

# Find servers, opened and never asked to find: each control named by its caption.
windows = [n for n in everything if n.name == "find servers"
           and n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)]
check(windows, "no find servers window")
if windows:
    inside = list(nodes(windows[0]))
    named = {(n.getRole(), n.name) for n in inside}
    for role, name in [(pyatspi.ROLE_PUSH_BUTTON, "find"), (pyatspi.ROLE_PUSH_BUTTON, "add to list"),
                       (pyatspi.ROLE_CHECK_BOX, "hide empty"), (pyatspi.ROLE_CHECK_BOX, "hide full"),
                       (pyatspi.ROLE_TABLE, "servers")]:
        check((role, name) in named, "find servers has no %s %r" % (role, name))
    drop_downs = {tuple(labels_of(n)): n.name for n in inside if n.getRole() == pyatspi.ROLE_COMBO_BOX}
    check(drop_downs.get(("game",)) == "q3test", "find servers' game: %r" % drop_downs)
    # The master chosen last, from the settings file, stands in the field.
    check(drop_downs.get(("master server",)) == "master.arena.test:27950",
          "find servers' master server: %r" % drop_downs)
    check(any(n.getRole() == pyatspi.ROLE_TEXT and labels_of(n) == ["filter"] for n in inside),
          "find servers' filter field is not labelled by its caption")

for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
