"""atspi_check.py PID FOLDER
Reads and drives the running program PID (its files in FOLDER) through AT-SPI, as a screen
reader does: finds its main window, reads the names of a few controls, chooses a crop through
the list's selection interface (or its row's toggle action), reads the crop's price, sets the count, runs the crop icon's
copy action and reads what it put on the clipboard by pasting it into a price field through
the editable-text interface. Exits 1, naming every check that failed.
"""
import configparser
import re
import sys
import time

import pyatspi

pid = int(sys.argv[1])
folder = sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)
    return ok


def wait_for(probe, timeout=20.0):
    """The first true value of probe(), or None after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus meanwhile
            pass
    return None


def children(node):
    return [c for c in node if c is not None]


def text_of(node):
    t = node.queryText()
    return t.getText(0, -1)


def after(controls, role, name, wanted_role, skip=0):
    """The control of `wanted_role` that follows the one of `role` called `name`."""
    found = [i for i, c in enumerate(controls) if c.getRole() == role and c.name == name]
    if not found:
        return None
    rest = [c for c in controls[found[0] + 1:] if c.getRole() == wanted_role]
    return rest[skip] if len(rest) > skip else None


def do_action(node, name):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if not check(name in names, "%s %r has no action %r (it has %s)" % (node.getRoleName(), node.name, name, names)):
        return
    actions.doAction(names.index(name))


app = wait_for(program)
if app is None:
    print("FAIL: the program did not appear on the accessibility bus")
    sys.exit(1)
frame = wait_for(lambda: next((c for c in children(app) if c.getRole() == pyatspi.ROLE_FRAME), None))
if frame is None:
    print("FAIL: the program shows no window on the bus")
    sys.exit(1)
check("Калькулятор" in frame.name, "the window's name is %r" % frame.name)

# The controls of the client area, in reading order.
client = next((c for c in children(frame) if c.getRole() == pyatspi.ROLE_FILLER), None)
controls = children(client) if client is not None else []
crops = next((c for c in controls if c.getRole() == pyatspi.ROLE_LIST), None)
if not check(crops is not None, "no crop list"):
    sys.exit(1)
rows = wait_for(lambda: children(crops))
check(len(rows) == 13, "the crop list has %d rows" % len(rows))
check(rows and "Ripe Rose" in rows[0].name, "the first row reads %r" % (rows[0].name if rows else None))
for label in ("Количество всходов", "Цена всходов", "Количество материала при вознаграждении",
              "Рекомендуемое кол-во всходов для сдачи"):
    check(any(c.getRole() == pyatspi.ROLE_LABEL and c.name == label for c in controls), "no label %r" % label)

count = after(controls, pyatspi.ROLE_LABEL, "Количество всходов", pyatspi.ROLE_TEXT)
price = after(controls, pyatspi.ROLE_LABEL, "Цена всходов", pyatspi.ROLE_TEXT)
crop_icon = after(controls, pyatspi.ROLE_LABEL, "Рекомендуемое кол-во всходов для сдачи", pyatspi.ROLE_IMAGE)
reward2_price = after(controls, pyatspi.ROLE_LABEL, "Цена", pyatspi.ROLE_TEXT, skip=1)
if not check(None not in (count, price, crop_icon, reward2_price), "a control was not found"):
    sys.exit(1)

# The crop, chosen as a screen reader chooses it: through the list's selection interface where
# the bridge offers one (Qt 6.5 and later), otherwise by the row's toggle action.
try:
    crops.querySelection().selectChild(0)
except NotImplementedError:
    do_action(rows[0], "Toggle")
check(wait_for(lambda: rows[0].getState().contains(pyatspi.STATE_SELECTED), 5), "the first row is not selected")
check(wait_for(lambda: crop_icon.name == "Ripe Rose", 5), "the crop icon is named %r" % crop_icon.name)

# A count, typed through the editable text, and the crop icon's copy.
count.queryEditableText().setTextContents("7")
check(wait_for(lambda: text_of(count) == "7", 5), "the count reads %r" % text_of(count))
do_action(crop_icon, "Press")

# What the copy put on the clipboard, pasted into the second reward's price.
links = configparser.RawConfigParser(strict=False, interpolation=None)
links.optionxform = str
with open(folder + "/sowtally.cfg", encoding="cp1251") as f:
    links.read_file(f)
expected = links.get("Links", "CorpsIcon")
for placeholder, value in (("%IconName%", "rose"), ("%ItemName%", "Ripe Rose"), ("%ItemCount%", "7")):
    expected = re.sub(re.escape(placeholder), lambda m: value, expected, flags=re.IGNORECASE)
editable = reward2_price.queryEditableText()
editable.setTextContents("")
editable.pasteText(0)
check(wait_for(lambda: text_of(reward2_price) == expected, 5),
      "the copy reads %r, not %r" % (text_of(reward2_price), expected))

# The price of the crop the selection chose, as a left click on its row shows it.
check(wait_for(lambda: text_of(price) == "150", 5), "the crop price reads %r after the selection" % text_of(price))

if failures:
    sys.exit(1)
print("checked through AT-SPI: names, selection, price, copy action, clipboard")
