#!/usr/bin/python3
"""Works the running vexto through AT-SPI, as a screen reader's user does.

Usage: atspi-press.py MENU_ITEM ADDRESS BUTTON
Presses the menu item, types ADDRESS into the window it opened (its first
text field) and presses its button; exits 1 where a control is missing.
"""
import sys
import time

import pyatspi


def vexto():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "vexto":
            return app
    sys.exit("vexto is not on the accessibility bus")


def find(root, role, name):
    if root.getRole() == role and root.name == name:
        return root
    for child in root:
        if child is not None:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def wait_for(role, name):
    for _ in range(50):
        found = find(vexto(), role, name)
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit("no control named %r" % name)


menu_item, address, button = sys.argv[1:4]
wait_for(pyatspi.ROLE_MENU_ITEM, menu_item).queryAction().doAction(0)
field = wait_for(pyatspi.ROLE_TEXT, "ip address")
editable = field.queryEditableText()
editable.setTextContents(address)
wait_for(pyatspi.ROLE_PUSH_BUTTON, button).queryAction().doAction(0)
